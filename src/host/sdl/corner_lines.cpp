// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/corner_lines.h"

namespace vantrel {

std::vector<std::string> cornerLines(const CornerState& state, std::vector<std::string> positionLines) {
  // With the display off, positionLines is dropped unread and gentle is never named.
  if (!state.positionShown) {
    if (state.paused && !state.timelineShows) return {"paused"};
    return {};
  }
  // timelineShows has no say here: "paused" is added even beside the timeline.
  if (state.paused) positionLines.emplace_back("paused");
  if (state.gentle) positionLines.emplace_back("gentle");
  return positionLines;
}

}  // namespace vantrel
