#include "host/capture/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <thread>

#include "host/child_wait.h"
#include "host/stop_signals.h"

extern char** environ;

namespace vantrel {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks for a stop signal: well inside the 100 ms in
// which a run has to end.
constexpr std::chrono::milliseconds kStopCheck{10};

constexpr int kPipeBytes = 1 << 20;

// posix_spawn file actions, released however start() leaves.
struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

}  // namespace

std::optional<ChildProcess> ChildProcess::start(const std::vector<std::string>& args, bool pipeInput,
                                                std::string& error) {
  const int log = ::memfd_create("child-stderr", MFD_CLOEXEC);
  if (log < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  int ends[2] = {-1, -1};
  // Close-on-exec, so the child never holds our end of its own input and
  // sees the end of it when we close it.
  if (pipeInput && pipe2(ends, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    ::close(log);
    return std::nullopt;
  }
  // Only our end waits without blocking, so a stalled child cannot hold
  // the program in a write; the child's end (another open file) blocks.
  if (pipeInput) ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  // A pipe holds 64 KiB unless asked for more: the child would then read a
  // picture in many small pieces and the two of us take turns waiting.
  // 1 MiB is as much as an ordinary user may ask for; less is no failure.
  if (pipeInput) ::fcntl(ends[1], F_SETPIPE_SZ, kPipeBytes);
  FileActions files;
  if (pipeInput)
    posix_spawn_file_actions_adddup2(&files.actions, ends[0], STDIN_FILENO);
  else
    posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files.actions, log, STDERR_FILENO);

  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int failure = posix_spawnp(&pid, argv[0], &files.actions, nullptr, argv.data(), environ);
  if (pipeInput) ::close(ends[0]);
  if (failure != 0) {
    if (pipeInput) ::close(ends[1]);
    ::close(log);
    error = std::strerror(failure);
    return std::nullopt;
  }
  return ChildProcess(pid, pipeInput ? ends[1] : -1, log);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), input_(other.input_), log_(other.log_) {
  other.pid_ = -1;
  other.input_ = -1;
  other.log_ = -1;
}

ChildProcess::~ChildProcess() {
  closeInput();
  if (pid_ > 0) endChild(pid_, std::chrono::milliseconds(50));
  if (log_ >= 0) ::close(log_);
}

ChildProcess::WriteResult ChildProcess::write(const void* data, size_t bytes, std::chrono::milliseconds stallLimit) {
  const auto* next = static_cast<const char*>(data);
  auto lastProgress = Clock::now();
  while (bytes > 0) {
    const ssize_t written = ::write(input_, next, bytes);
    if (written > 0) {
      next += written;
      bytes -= static_cast<size_t>(written);
      lastProgress = Clock::now();
      continue;
    }
    if (errno != EAGAIN && errno != EINTR) return WriteResult::Closed;
    throwIfStopRequested();
    if (Clock::now() - lastProgress >= stallLimit) return WriteResult::Stalled;
    pollfd ready = {input_, POLLOUT, 0};
    ::poll(&ready, 1, static_cast<int>(kStopCheck.count()));
  }
  return WriteResult::Written;
}

std::optional<std::string> ChildProcess::finish() {
  closeInput();
  const std::optional<int> status = waitForChild(pid_);
  pid_ = -1;
  if (*status < 0) return std::string("cannot be waited for: ") + std::strerror(errno);
  if (WIFEXITED(*status) && WEXITSTATUS(*status) == 0) return std::nullopt;
  if (WIFEXITED(*status)) return "exit status " + std::to_string(WEXITSTATUS(*status));
  return "killed by signal " + std::to_string(WTERMSIG(*status));
}

void ChildProcess::closeInput() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
}

std::string ChildProcess::lastErrorLine() const {
  std::string text;
  char block[4096];
  ssize_t got;
  for (off_t at = 0; (got = ::pread(log_, block, sizeof block, at)) > 0; at += got) text.append(block, static_cast<size_t>(got));
  std::istringstream in(text);
  std::string line, last;
  while (std::getline(in, line))
    if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
  return last;
}

}  // namespace vantrel
