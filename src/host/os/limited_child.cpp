// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/os/limited_child.h"

#include <cstring>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "host/os/child_wait.h"
#include "host/os/stop_signals.h"
#endif

namespace vantrel {

#ifdef __EMSCRIPTEN__
class LimitedChild::Process : public ChildReport {
 public:
  bool send(const void* bytes, size_t size) override {
    const auto* from = static_cast<const uint8_t*>(bytes);
    said.insert(said.end(), from, from + size);
    return true;
  }
  std::vector<uint8_t> said;
  size_t readUpTo = 0;
};

LimitedChild::LimitedChild(const Work& work, const ChildLimits&) : process_(std::make_unique<Process>()) {
  exit_.code = work(*process_);
  exit_.text = "exit status " + std::to_string(exit_.code);
}

LimitedChild::~LimitedChild() = default;

LimitedChild::Read LimitedChild::read(void* bytes, size_t size, StopSignals) {
  if (process_->said.size() - process_->readUpTo < size) return Read::Ended;
  std::memcpy(bytes, process_->said.data() + process_->readUpTo, size);
  process_->readUpTo += size;
  return Read::Got;
}
#else
namespace {

using Clock = std::chrono::steady_clock;

// The sanitizers reserve terabytes of address space for their shadow
// memory, so an address-space limit would stop them before the work
// starts; there the time limit alone bounds the child.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMayLimitAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMayLimitAddressSpace = false;
#else
constexpr bool kMayLimitAddressSpace = true;
#endif
#else
constexpr bool kMayLimitAddressSpace = true;
#endif

// The process's address space now, in bytes (0 when unknown).
uint64_t addressSpaceInUse() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  unsigned long long pages = 0;
  if (statm) {
    if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

class PipeReport : public ChildReport {
 public:
  explicit PipeReport(int out) : out_(out) {}
  bool send(const void* bytes, size_t size) override {
    const auto* from = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
      const ssize_t sent = ::write(out_, from, size);
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) return false;
      from += sent;
      size -= static_cast<size_t>(sent);
    }
    return true;
  }

 private:
  int out_;
};

// In the child: the limits, the work, then out without running any of
// the parent's exit handlers.
[[noreturn]] void runChild(int out, const LimitedChild::Work& work, const ChildLimits& limits) {
  if (kMayLimitAddressSpace) {
    // On top of what the child inherits: a window's graphics drivers may
    // map gigabytes of address space before the work even starts.
    const rlim_t most = addressSpaceInUse() + limits.memoryBytes;
    const rlimit memory = {most, most};
    setrlimit(RLIMIT_AS, &memory);
  }
  const rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  PipeReport report(out);
  _exit(work(report));
}

}  // namespace

class LimitedChild::Process {
 public:
  pid_t pid = -1;  // until reaped
  int report = -1;
  Clock::time_point deadline;
  bool timedOut = false;
  bool done = false;  // the pipe ended
};

namespace {

LimitedChild::Exit exitOf(int status) {
  if (WIFSIGNALED(status)) return {true, WTERMSIG(status), strsignal(WTERMSIG(status))};
  return {false, WEXITSTATUS(status), "exit status " + std::to_string(WEXITSTATUS(status))};
}

}  // namespace

LimitedChild::LimitedChild(const Work& work, const ChildLimits& limits) : process_(std::make_unique<Process>()) {
  process_->deadline = Clock::now() + limits.time;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    exit_.text = std::string("no pipe: ") + std::strerror(errno);
    return;
  }
  process_->pid = fork();
  if (process_->pid == 0) runChild(ends[1], work, limits);
  ::close(ends[1]);
  if (process_->pid < 0) {
    ::close(ends[0]);
    exit_.text = std::string("no child: ") + std::strerror(errno);
    return;
  }
  process_->report = ends[0];
}

LimitedChild::~LimitedChild() {
  if (process_->pid > 0) endChild(process_->pid, std::chrono::milliseconds(0));
  if (process_->report >= 0) ::close(process_->report);
}

LimitedChild::Read LimitedChild::read(void* bytes, size_t size, StopSignals stopSignals) {
  auto* into = static_cast<uint8_t*>(bytes);
  Process& p = *process_;
  while (size > 0) {
    if (p.done || p.report < 0) return p.timedOut ? Read::TimedOut : Read::Ended;
    // At its deadline a child still running is ended; what it sent before
    // is still read, however late it is asked for.
    if (p.pid > 0 && Clock::now() >= p.deadline) {
      int status = 0;
      if (::waitpid(p.pid, &status, WNOHANG) == p.pid) {
        exit_ = exitOf(status);
      } else {
        endChild(p.pid, std::chrono::milliseconds(0));
        p.timedOut = true;
        exit_ = {false, 0, "the time limit"};
      }
      p.pid = -1;
    }
    // In slices, so a stop signal is seen within a few milliseconds.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(p.deadline - Clock::now()).count();
    pollfd ready = {p.report, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(std::clamp<int64_t>(left + 1, 1, 5)));
    if (stopSignals == StopSignals::Watch) throwIfStopRequested();
    if (polled <= 0) continue;
    const ssize_t got = ::read(p.report, into, size);
    if (got < 0 && errno == EINTR) continue;
    if (got > 0) {
      into += got;
      size -= static_cast<size_t>(got);
      continue;
    }
    // The pipe ended: the child is gone or going.
    if (p.pid > 0) {
      int status = 0;
      while (::waitpid(p.pid, &status, 0) < 0 && errno == EINTR) {
      }
      exit_ = exitOf(status);
      p.pid = -1;
    }
    p.done = true;
  }
  return Read::Got;
}
#endif

}  // namespace vantrel
