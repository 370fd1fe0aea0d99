// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/live/live_clock.h"

namespace vantrel {

int64_t LiveClock::showNs(int64_t wallNs) const {
  // A pause still running is not in pausedNs_ yet, so time is read at its start.
  return (paused_ ? pauseStartWallNs_ : wallNs) - startWallNs_ - pausedNs_;
}

void LiveClock::pause(int64_t wallNs) {
  if (paused_) return;
  paused_ = true;
  pauseStartWallNs_ = wallNs;
}

void LiveClock::resume(int64_t wallNs) {
  if (!paused_) return;
  paused_ = false;
  // A pause from 5 s to 8 s adds 3 s.
  pausedNs_ += wallNs - pauseStartWallNs_;
}

}  // namespace vantrel
