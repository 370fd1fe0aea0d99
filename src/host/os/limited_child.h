// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Work the program cannot trust (a library fed untrusted input) run apart
// from it: in a child process under limits of time and memory, without
// core files, telling the parent what it finds through a pipe as it goes.
// A web page has no child processes; there the work runs at once in the
// program itself (the browser's sandbox traps a memory fault) and what it
// said is read back afterwards.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vantrel {

struct ChildLimits {
  std::chrono::milliseconds time{20'000};    // from the start
  uint64_t memoryBytes = uint64_t{1} << 30;  // beyond what the child starts with
};

// What the work in the child writes its findings to.
class ChildReport {
 public:
  virtual ~ChildReport() = default;
  // False when the parent no longer listens.
  virtual bool send(const void* bytes, size_t size) = 0;
};

class LimitedChild {
 public:
  // Runs in the child; what it returns is the child's exit status, 0
  // meaning the work was done.
  using Work = std::function<int(ChildReport& report)>;

  LimitedChild(const Work& work, const ChildLimits& limits);
  LimitedChild(const LimitedChild&) = delete;
  LimitedChild& operator=(const LimitedChild&) = delete;
  // A child still running is killed and reaped.
  ~LimitedChild();

  enum class Read {
    Got,       // all the bytes asked for
    Ended,     // the child ended before sending them: see failure()
    TimedOut,  // the time limit passed first; the child is killed
  };
  // Waits for the next `size` bytes the work sends. Whether it looks for
  // stop signals while it waits (throwing ProgramEnd) is the caller's
  // choice: an audio thread must not unwind.
  enum class StopSignals { Watch, Ignore };
  Read read(void* bytes, size_t size, StopSignals stopSignals);

  // After Ended or TimedOut: why the child did not go on, for a caller to
  // word ("killed by Segmentation fault", or the exit status as a number).
  struct Exit {
    bool signalled = false;
    int code = 0;      // the exit status, or the signal's number
    std::string text;  // "Segmentation fault", "the time limit", "exit status 3", or why it never started
  };
  const Exit& exit() const { return exit_; }

 private:
  class Process;
  std::unique_ptr<Process> process_;
  Exit exit_;
};

}  // namespace vantrel
