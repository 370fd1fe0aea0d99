// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/os/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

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

// Bytes kept for an input beyond what its pipe holds. An encoder reads its
// inputs side by side; one that leaves an input unread must not make the
// program keep all of it: the writes to the other wait, as on a full pipe.
constexpr size_t kMostQueuedBytes = 1 << 20;

// A child that has said something on its standard error and then takes
// nothing for this long has said why it stopped: the wait ends there, not
// after the full stall limit.
constexpr std::chrono::milliseconds kAfterItsWord{500};

// The child's descriptors 0 to 3 are made from ours; ours are kept above
// them, so that no dup2 in the child meets its own source.
constexpr int kLowestOwnDescriptor = 10;

// Where a shell would find `name`: itself when it holds a slash, else the
// first executable file of that name in PATH; "" when there is none.
std::string findProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    struct stat file;
    if (::stat(candidate.c_str(), &file) == 0 && S_ISREG(file.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return "";
}

// In the child, between fork and exec: only calls that are safe there. The
// child is killed when the program dies, however it dies (a kill -9 too),
// and does not start at all when the program died before it could ask.
[[noreturn]] void becomeChild(pid_t parent, const char* program, char* const* argv, char* const* envp, int log,
                              bool outputToLog, int input, int soundInput, int report) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  const auto nullDevice = [](int fd, int flags) {
    const int opened = ::open("/dev/null", flags);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  };
  ::dup2(log, STDERR_FILENO);
  if (outputToLog)
    ::dup2(log, STDOUT_FILENO);
  else
    nullDevice(STDOUT_FILENO, O_WRONLY);
  if (input >= 0)
    ::dup2(input, STDIN_FILENO);
  else
    nullDevice(STDIN_FILENO, O_RDONLY);
  if (soundInput >= 0) ::dup2(soundInput, 3);
  ::execve(program, argv, envp);
  const int error = errno;
  [[maybe_unused]] const ssize_t told = ::write(report, &error, sizeof error);
  ::_exit(127);
}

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
  std::vector<char*> argv;
  for (const std::string& arg : launch.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // Built before the fork: the child may only exec.
  std::vector<char*> envp;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view setting(*entry);
    const auto overridden = [&setting](const std::string& own) {
      const size_t name = own.find('=');
      return setting.substr(0, setting.find('=')) == std::string_view(own).substr(0, name);
    };
    if (std::none_of(launch.environment.begin(), launch.environment.end(), overridden)) envp.push_back(*entry);
  }
  for (const std::string& own : launch.environment) envp.push_back(const_cast<char*>(own.c_str()));
  envp.push_back(nullptr);
  const std::string program = findProgram(launch.args[0]);
  // The child says on this pipe why exec failed; it closes unsaid on exec.
  int report[2] = {-1, -1};
  if (program.empty() || pipe2(report, O_CLOEXEC) != 0) {
    error = std::strerror(program.empty() ? ENOENT : errno);
    release();
    return std::nullopt;
  }
  // Above the child's 0 to 3 as well, or making its descriptor 3 would close it.
  report[1] = moveHigh(report[1]);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0)
    becomeChild(parent, program.c_str(), argv.data(), envp.data(), log, launch.outputToLog, childEnds[0], childEnds[1],
                report[1]);
  ::close(report[1]);
  int failure = pid < 0 ? errno : 0;
  if (pid > 0) {
    ssize_t got;
    while ((got = ::read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    if (got != sizeof failure) failure = 0;
  }
  ::close(report[0]);
  for (int& end : childEnds) {
    if (end >= 0) ::close(end);
    end = -1;
  }
  if (failure != 0) {
    if (pid > 0)
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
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
  const Input& other = inputs_[static_cast<size_t>(1 - pipe)];
  while (true) {
    bool progressed = false;
    if (!moveQueued(progressed)) return WriteResult::Closed;
    // While the other input holds too much, this one waits for it.
    const bool heldByOther = other.queued.size() - other.handedOver > kMostQueuedBytes;
    while (bytes > 0 && !heldByOther) {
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
    if (Clock::now() - lastProgress >= stallLimitNow(stallLimit)) {
      stalledPipe_ = heldByOther ? 1 - pipe : pipe;
      return WriteResult::Stalled;
    }
    std::array<pollfd, 2> ready{};
    nfds_t count = 0;
    if (!heldByOther) ready[count++] = {fd, POLLOUT, 0};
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
    if (Clock::now() - lastProgress >= stallLimitNow(stallLimit)) {
      stalledPipe_ = inputs_[0].fd == ready[0].fd ? 0 : 1;
      return WriteResult::Stalled;
    }
    ::poll(ready.data(), count, static_cast<int>(kStopCheck.count()));
  }
}

std::chrono::milliseconds ChildProcess::stallLimitNow(std::chrono::milliseconds stallLimit) const {
  struct stat said;
  const bool spoke = ::fstat(log_, &said) == 0 && said.st_size > 0;
  return spoke ? std::min(stallLimit, kAfterItsWord) : stallLimit;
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
