#pragma once
// A helper program run beside the show (ffmpeg for videos): its standard
// input is a pipe we write to, or nothing; its standard output is thrown
// away; its standard error goes to a log in memory (so it is kept even when
// the disk is full), and its last words can be quoted in one line when it
// fails.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

class ChildProcess {
 public:
  // Starts args[0], looked up in PATH like a shell does. On failure returns
  // nothing and sets `error` to the reason (strerror text).
  static std::optional<ChildProcess> start(const std::vector<std::string>& args, bool pipeInput, std::string& error);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  // A child still running is stopped (SIGTERM, then SIGKILL when it has
  // not ended within 50 ms) and reaped.
  ~ChildProcess();

  enum class WriteResult { Written, Closed, Stalled };
  // Writes all bytes to the child's input: Closed when it no longer reads,
  // Stalled when it took no byte for `stallLimit`. Looks for a stop signal
  // while it waits (throws ProgramEnd). SIGPIPE must be ignored by the
  // caller's process.
  WriteResult write(const void* data, size_t bytes, std::chrono::milliseconds stallLimit);
  // Closes the child's input and waits for it, looking for a stop signal
  // meanwhile. Returns a description of its failure ("exit status 1",
  // "killed by signal 9"), or nothing on success.
  std::optional<std::string> finish();

  // The last non-empty line the child wrote to its standard error, or "".
  std::string lastErrorLine() const;

 private:
  ChildProcess(pid_t pid, int input, int log) : pid_(pid), input_(input), log_(log) {}
  void closeInput();

  pid_t pid_ = -1;
  int input_ = -1;
  int log_ = -1;
};

}  // namespace vantrel
