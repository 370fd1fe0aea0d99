// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/os/child_process.h"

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

#include "host/os/child_wait.h"
#include "host/os/stop_signals.h"

extern char** environ;

namespace vantrel {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks for a stop signal: well inside the 50 ms in
// which a run has to end.
constexpr std::chrono::milliseconds kStopCheck{10};

// What a child that outlived its limit gets between SIGTERM and SIGKILL.
constexpr std::chrono::milliseconds kEndGrace{50};

constexpr int kPipeBytes = 1 << 20;

// The child's descriptors 0 to 3 are made from ours; ours are kept above
// them, so that no dup2 in the child meets its own source.
constexpr int kLowestOwnDescriptor = 10;

// posix_spawn file actions, released however start() leaves.
struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

int moveHigh(int fd) {
  if (fd < 0 || fd >= kLowestOwnDescriptor) return fd;
  const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, kLowestOwnDescriptor);
  ::close(fd);
  return high;
}

}  // namespace

std::optional<ChildProcess> ChildProcess::start(const ChildLaunch& launch, std::string& error) {
  std::array<Input, 2> inputs;
  std::array<int, 2> childEnds = {-1, -1};
  const int log = moveHigh(::memfd_create("child-stderr", MFD_CLOEXEC));
  auto release = [&] {
    for (int pipe = 0; pipe < 2; ++pipe) {
      if (inputs[pipe].fd >= 0) ::close(inputs[pipe].fd);
      if (childEnds[pipe] >= 0) ::close(childEnds[pipe]);
    }
    if (log >= 0) ::close(log);
  };
  if (log < 0) {
    error = std::strerror(errno);
    release();
    return std::nullopt;
  }
  for (int pipe = 0; pipe < launch.inputPipes; ++pipe) {
    int ends[2] = {-1, -1};
    // Close-on-exec, so the child never holds our end of its own input and
    // sees the end of it when we close it.
    if (pipe2(ends, O_CLOEXEC) != 0) {
      error = std::strerror(errno);
      release();
      return std::nullopt;
    }
    childEnds[pipe] = moveHigh(ends[0]);
    inputs[pipe].fd = moveHigh(ends[1]);
    // Only our end waits without blocking, so a stalled child cannot hold
    // the program in a write; the child's end (another open file) blocks.
    ::fcntl(inputs[pipe].fd, F_SETFL, ::fcntl(inputs[pipe].fd, F_GETFL) | O_NONBLOCK);
    // A pipe holds 64 KiB unless asked for more: the child would then read
    // a picture in many small pieces and the two of us take turns waiting.
    // 1 MiB is as much as an ordinary user may ask for; less is no failure.
    ::fcntl(inputs[pipe].fd, F_SETPIPE_SZ, kPipeBytes);
  }
  FileActions files;
  posix_spawn_file_actions_adddup2(&files.actions, log, STDERR_FILENO);
  if (launch.outputToLog)
    posix_spawn_file_actions_adddup2(&files.actions, log, STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (childEnds[0] >= 0)
    posix_spawn_file_actions_adddup2(&files.actions, childEnds[0], STDIN_FILENO);
  else
    posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (childEnds[1] >= 0) posix_spawn_file_actions_adddup2(&files.actions, childEnds[1], 3);

  std::vector<char*> argv;
  for (const std::string& arg : launch.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int failure = posix_spawnp(&pid, argv[0], &files.actions, nullptr, argv.data(), environ);
  for (int& end : childEnds) {
    if (end >= 0) ::close(end);
    end = -1;
  }
  if (failure != 0) {
    release();
    error = std::strerror(failure);
    return std::nullopt;
  }
  return ChildProcess(pid, std::move(inputs), log);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), inputs_(std::move(other.inputs_)), log_(other.log_) {
  other.pid_ = -1;
  for (Input& input : other.inputs_) input.fd = -1;
  other.log_ = -1;
}

ChildProcess::~ChildProcess() {
  closeInputs();
  // What it was making is thrown away: nothing to wait for, nothing for
  // it to finish (asked to end, ffmpeg would first write out its file).
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (log_ >= 0) ::close(log_);
}

bool ChildProcess::moveQueued(bool& progressed) {
  for (Input& input : inputs_) {
    while (input.fd >= 0 && input.handedOver < input.queued.size()) {
      const ssize_t written =
          ::write(input.fd, input.queued.data() + input.handedOver, input.queued.size() - input.handedOver);
      if (written > 0) {
        input.handedOver += static_cast<size_t>(written);
        progressed = true;
        continue;
      }
      if (errno != EAGAIN && errno != EINTR) return false;
      break;
    }
    if (input.handedOver == input.queued.size()) {
      input.queued.clear();
      input.handedOver = 0;
    }
  }
  return true;
}

ChildProcess::WriteResult ChildProcess::write(int pipe, const void* data, size_t bytes,
                                              std::chrono::milliseconds stallLimit) {
  const auto* next = static_cast<const char*>(data);
  auto lastProgress = Clock::now();
  const int fd = inputs_[static_cast<size_t>(pipe)].fd;
  while (true) {
    bool progressed = false;
    if (!moveQueued(progressed)) return WriteResult::Closed;
    while (bytes > 0) {
      const ssize_t written = ::write(fd, next, bytes);
      if (written <= 0) {
        if (errno != EAGAIN && errno != EINTR) return WriteResult::Closed;
        break;
      }
      next += written;
      bytes -= static_cast<size_t>(written);
      progressed = true;
    }
    if (bytes == 0) return WriteResult::Written;
    if (progressed) lastProgress = Clock::now();
    throwIfStopRequested();
    if (Clock::now() - lastProgress >= stallLimit) return WriteResult::Stalled;
    std::array<pollfd, 2> ready{};
    nfds_t count = 0;
    ready[count++] = {fd, POLLOUT, 0};
    for (const Input& input : inputs_)
      if (input.fd >= 0 && input.fd != fd && input.handedOver < input.queued.size())
        ready[count++] = {input.fd, POLLOUT, 0};
    ::poll(ready.data(), count, static_cast<int>(kStopCheck.count()));
  }
}

ChildProcess::WriteResult ChildProcess::queue(int pipe, const void* data, size_t bytes) {
  Input& input = inputs_[static_cast<size_t>(pipe)];
  const auto* from = static_cast<const uint8_t*>(data);
  input.queued.insert(input.queued.end(), from, from + bytes);
  bool progressed = false;
  return moveQueued(progressed) ? WriteResult::Written : WriteResult::Closed;
}

ChildProcess::WriteResult ChildProcess::flush(std::chrono::milliseconds stallLimit) {
  auto lastProgress = Clock::now();
  while (true) {
    bool progressed = false;
    if (!moveQueued(progressed)) return WriteResult::Closed;
    std::array<pollfd, 2> ready{};
    nfds_t count = 0;
    for (const Input& input : inputs_)
      if (input.fd >= 0 && input.handedOver < input.queued.size()) ready[count++] = {input.fd, POLLOUT, 0};
    if (count == 0) return WriteResult::Written;
    if (progressed) lastProgress = Clock::now();
    throwIfStopRequested();
    if (Clock::now() - lastProgress >= stallLimit) return WriteResult::Stalled;
    ::poll(ready.data(), count, static_cast<int>(kStopCheck.count()));
  }
}

ChildProcess::Ending ChildProcess::finish(std::chrono::milliseconds limit) {
  closeInputs();
  const std::optional<int> status = waitForChild(pid_, limit);
  if (!status) {
    endChild(pid_, kEndGrace);
    pid_ = -1;
    return {Ending::TimedOut, "still running after its limit"};
  }
  pid_ = -1;
  if (*status < 0) return {Ending::Failed, std::string("cannot be waited for: ") + std::strerror(errno)};
  if (WIFEXITED(*status) && WEXITSTATUS(*status) == 0) return {Ending::Succeeded, ""};
  if (WIFEXITED(*status)) return {Ending::Failed, "exit status " + std::to_string(WEXITSTATUS(*status))};
  return {Ending::Failed, "killed by signal " + std::to_string(WTERMSIG(*status))};
}

void ChildProcess::closeInput(int pipe) {
  Input& input = inputs_[static_cast<size_t>(pipe)];
  if (input.fd >= 0) ::close(input.fd);
  input.fd = -1;
}

void ChildProcess::closeInputs() {
  for (Input& input : inputs_) {
    if (input.fd >= 0) ::close(input.fd);
    input.fd = -1;
  }
}

std::string ChildProcess::log() const {
  std::string text;
  char block[4096];
  ssize_t got;
  for (off_t at = 0; (got = ::pread(log_, block, sizeof block, at)) > 0; at += got)
    text.append(block, static_cast<size_t>(got));
  return text;
}

std::string ChildProcess::lastErrorLine() const {
  std::istringstream in(log());
  std::string line, last;
  while (std::getline(in, line))
    if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
  return last;
}

}  // namespace vantrel
