#pragma once
// A helper program run beside the show (ffmpeg for videos): its standard
// input is a pipe we write to, or nothing; its standard output is thrown
// away; its standard error goes to a log file, so its last words can be
// quoted in one line when it fails.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class ChildProcess {
 public:
  // Starts args[0], looked up in PATH like a shell does. On failure returns
  // nothing and sets `error` to the reason (strerror text).
  static std::optional<ChildProcess> start(const std::vector<std::string>& args, bool pipeInput,
                                           const std::filesystem::path& errorLog, std::string& error);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  // A child still running is stopped (SIGTERM) and waited for.
  ~ChildProcess();

  // Writes all bytes to the child's input; false when it no longer reads
  // (errno tells why). SIGPIPE must be ignored by the caller's process.
  bool write(const void* data, size_t bytes);
  // Closes the child's input and waits for it. Returns a description of its
  // failure ("exit status 1", "killed by signal 9"), or nothing on success.
  std::optional<std::string> finish();

 private:
  ChildProcess(pid_t pid, int input) : pid_(pid), input_(input) {}
  void closeInput();

  pid_t pid_ = -1;
  int input_ = -1;
};

// The last non-empty line of a text file, or "" (for quoting a log).
std::string lastLineOf(const std::filesystem::path& file);

}  // namespace vantrel
