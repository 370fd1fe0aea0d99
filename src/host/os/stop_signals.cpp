// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/os/stop_signals.h"

#include <signal.h>

#include <atomic>

#include "host/program_end.h"

namespace vantrel {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

// The first signal is the one that stopped the run; later ones change
// nothing.
extern "C" void noteStopSignal(int signal) {
  int none = 0;
  caught.compare_exchange_strong(none, signal);
}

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
  // Each handler holds the others off, so the one that came first is
  // noted first even when they come together.
  sigemptyset(&action.sa_mask);
  for (int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  // No SA_RESTART: a blocking call returns early with EINTR and its caller
  // looks at the flag at once.
  for (int signal : kStopSignals) {
    struct sigaction inherited = {};
    if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

int stopSignal() { return caught.load(); }

void throwIfStopRequested() {
  if (const int signal = caught.load()) throw ProgramEnd{128 + signal, wordFor(signal)};
}

}  // namespace vantrel
