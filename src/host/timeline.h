// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The show laid out along its song, for a window's timeline: every phase
// with the song time and the order:row at its first picture, as the runs
// of the show saw them begin, and where the song stands now.
#include <cstdint>
#include <vector>

namespace vantrel {

struct TimelinePhase {
  int scene = 0, phase = 0;
  unsigned order = 0, row = 0;
  int64_t songNs = 0;
};

struct Timeline {
  int64_t songLengthNs = 0;           // 0: unknown, nothing to lay out
  int64_t nowSongNs = 0;              // the song time heard now
  std::vector<TimelinePhase> phases;  // in the order they play; the first is phase 1 in the show
};

}  // namespace vantrel
