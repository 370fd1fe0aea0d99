/*
 * Show time is wall time less the start and the finished pauses, standing still during a pause;
 * retraces are counted along it.
 */
#include "host/live_clock.h"

#include "host/host.h"

namespace vantrel {

int64_t LiveClock::showNs(int64_t wallNs) const {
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
  pausedNs_ += wallNs - pauseStartWallNs_;
}

int64_t nextRetraceAfter(int64_t showNs) {
  if (showNs < 0) return 0;
  // Rounded down, so the loop steps on until the start lies strictly after showNs.
  int64_t next = showNs * kRefreshNumerator / (kRefreshDenominator * 1'000'000'000) + 1;
  while (retraceStartNs(next) <= showNs) ++next;
  return next;
}

}  // namespace vantrel
