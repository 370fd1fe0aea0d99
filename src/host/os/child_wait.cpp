// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/os/child_wait.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "host/os/stop_signals.h"

namespace vantrel {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::optional<int> waitForChild(pid_t pid, std::optional<std::chrono::milliseconds> limit) {
  // Without a limit the wait never times out.
  const auto end = limit ? Clock::now() + *limit : Clock::time_point::max();
  while (true) {
    int status = 0;
    const pid_t waited = ::waitpid(pid, &status, WNOHANG);
    if (waited == pid) return status;
    if (waited < 0 && errno != EINTR) return -1;
    throwIfStopRequested();
    // Checked after waitpid, so even a limit of 0 reaps a child that has already ended.
    if (Clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(2), end - Clock::now()));
  }
}

void endChild(pid_t pid, std::chrono::milliseconds grace) {
  ::kill(pid, SIGTERM);
  const auto end = Clock::now() + grace;
  int status = 0;
  // A grace of 0 skips this loop: SIGKILL follows SIGTERM at once.
  while (Clock::now() < end) {
    const pid_t waited = ::waitpid(pid, &status, WNOHANG);
    // Once reaped, the pid may pass to another process, so the SIGKILL below must not be reached.
    if (waited == pid || (waited < 0 && errno != EINTR)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(pid, SIGKILL);
  // Retried when interrupted, or the killed child could stay a zombie.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace vantrel
