// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/stop_signals.h"

#include <signal.h>

#include <atomic>

#include "host/program_end.h"

namespace vantrel {
namespace {

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

extern "C" void noteStopSignal(int signal) { caught.store(signal); }

const char* wordFor(int signal) {
  switch (signal) {
    case SIGINT: return "interrupted";
    case SIGTERM: return "terminated";
    case SIGHUP: return "hung up";
    default: return "stopped";
  }
}

}  // namespace

void catchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking call returns early with EINTR and its caller
  // looks at the flag at once.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int stopSignal() { return caught.load(); }

void throwIfStopRequested() {
  if (const int signal = caught.load()) throw ProgramEnd{128 + signal, wordFor(signal)};
}

void clearStopSignal() { caught.store(0); }

}  // namespace vantrel
