// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A helper program run beside the show (ffmpeg for videos, ffprobe to check
// them): its standard input and file descriptor 3 are pipes we write to, or
// nothing; its standard error (and, when asked, its standard output) goes
// to a log in memory, kept even when the disk is full, whose last line can
// be quoted when it fails. Every wait on it has a limit, and it dies with
// the program, however the program dies. The thread that starts it must
// outlive it (the kernel counts the thread as its parent).
#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct ChildLaunch {
  std::vector<std::string> args;  // args[0] is looked up in PATH like a shell does
  int inputPipes = 0;             // 0: none; 1: standard input; 2: also descriptor 3
  bool outputToLog = false;       // standard output into the log too (a report to read)
  // "NAME=value" settings the child has beside (or instead of) the
  // program's own environment.
  std::vector<std::string> environment;
};

class ChildProcess {
 public:
  // On failure returns nothing and sets `error` to the reason (strerror text).
  static std::optional<ChildProcess> start(const ChildLaunch& launch, std::string& error);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  // A child still running has its work thrown away: it is killed at once
  // and reaped.
  ~ChildProcess();

  enum class WriteResult { Written, Closed, Stalled };
  // Writes all bytes into input `pipe` (0 or 1), meanwhile moving on the
  // bytes queued for the other: Closed when the child no longer reads,
  // Stalled when it took no byte of either for `stallLimit`, or for half a
  // second once it has written to its standard error (its reason is then
  // in the log). While more than 1 MiB waits for the other input, nothing
  // is written to this one. Looks for a stop signal while it waits (throws
  // ProgramEnd). SIGPIPE must be ignored by the caller's process.
  WriteResult write(int pipe, const void* data, size_t bytes, std::chrono::milliseconds stallLimit);
  // Keeps bytes for input `pipe`, handed over as it takes them, never
  // waiting: a child that reads its inputs in its own order can then not
  // hold us in a write to one while it waits for the other.
  WriteResult queue(int pipe, const void* data, size_t bytes);
  // The input the last Stalled result waited on.
  int stalledPipe() const { return stalledPipe_; }
  // Bytes kept for input `pipe` that it has not taken yet.
  size_t queuedBytes(int pipe) const {
    const Input& input = inputs_[static_cast<size_t>(pipe)];
    return input.queued.size() - input.handedOver;
  }
  // Hands over everything queued, on the terms of write().
  WriteResult flush(std::chrono::milliseconds stallLimit);
  // Ends one input: the child sees its end once it has read what is in it.
  void closeInput(int pipe);

  struct Ending {
    enum Kind { Succeeded, Failed, TimedOut } kind;
    std::string description;  // "exit status 1", "killed by signal 9"
  };
  // Closes the child's inputs and waits for it up to `limit`, looking for
  // a stop signal meanwhile. A child that outlives the limit is ended
  // (SIGTERM, then SIGKILL) before this returns.
  Ending finish(std::chrono::milliseconds limit);

  // All the log holds, and its last non-empty line ("" when none).
  std::string log() const;
  std::string lastErrorLine() const;

 private:
  struct Input {
    int fd = -1;
    std::vector<uint8_t> queued;
    size_t handedOver = 0;  // of queued
  };
  ChildProcess(pid_t pid, std::array<Input, 2> inputs, int log) : pid_(pid), inputs_(std::move(inputs)), log_(log) {}
  // Moves queued bytes into the pipes that take them now; false when a
  // child closed one.
  bool moveQueued(bool& progressed);
  void closeInputs();
  std::chrono::milliseconds stallLimitNow(std::chrono::milliseconds stallLimit) const;

  pid_t pid_ = -1;
  int stalledPipe_ = 0;
  std::array<Input, 2> inputs_;
  int log_ = -1;
};

}  // namespace vantrel
