#include "host/capture/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

extern char** environ;

namespace vantrel {
namespace {

// posix_spawn file actions, released however start() leaves.
struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

}  // namespace

std::optional<ChildProcess> ChildProcess::start(const std::vector<std::string>& args, bool pipeInput,
                                                const std::filesystem::path& errorLog, std::string& error) {
  int ends[2] = {-1, -1};
  // Close-on-exec, so the child never holds our end of its own input and
  // sees the end of it when we close it.
  if (pipeInput && pipe2(ends, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  FileActions files;
  if (pipeInput)
    posix_spawn_file_actions_adddup2(&files.actions, ends[0], STDIN_FILENO);
  else
    posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files.actions, STDERR_FILENO, errorLog.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);

  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int failure = posix_spawnp(&pid, argv[0], &files.actions, nullptr, argv.data(), environ);
  if (pipeInput) ::close(ends[0]);
  if (failure != 0) {
    if (pipeInput) ::close(ends[1]);
    error = std::strerror(failure);
    return std::nullopt;
  }
  return ChildProcess(pid, pipeInput ? ends[1] : -1);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_), input_(other.input_) {
  other.pid_ = -1;
  other.input_ = -1;
}

ChildProcess::~ChildProcess() {
  closeInput();
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

bool ChildProcess::write(const void* data, size_t bytes) {
  const auto* next = static_cast<const char*>(data);
  while (bytes > 0) {
    const ssize_t written = ::write(input_, next, bytes);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    next += written;
    bytes -= static_cast<size_t>(written);
  }
  return true;
}

std::optional<std::string> ChildProcess::finish() {
  closeInput();
  int status = 0;
  pid_t waited;
  while ((waited = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  if (waited < 0) return std::string("cannot be waited for: ") + std::strerror(errno);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "killed by signal " + std::to_string(WTERMSIG(status));
}

void ChildProcess::closeInput() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
}

std::string lastLineOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
  return last;
}

}  // namespace vantrel
