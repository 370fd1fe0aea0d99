// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The live host's show clock: wall time since the start, less the time spent
// paused, so that a pause shifts every later retrace and leaves the show's
// timeline as it was.
#include <cstdint>

namespace vantrel {

class LiveClock {
 public:
  explicit LiveClock(int64_t startWallNs) : startWallNs_(startWallNs) {}

  // Show time at a wall time; stands still while paused.
  int64_t showNs(int64_t wallNs) const;
  // The wall time at which the running clock reaches a show time.
  int64_t wallNsAt(int64_t showNs) const { return startWallNs_ + pausedNs_ + showNs; }

  void pause(int64_t wallNs);
  void resume(int64_t wallNs);
  bool paused() const { return paused_; }

 private:
  int64_t startWallNs_;
  int64_t pausedNs_ = 0;  // completed pauses
  int64_t pauseStartWallNs_ = 0;
  bool paused_ = false;
};

}  // namespace vantrel
