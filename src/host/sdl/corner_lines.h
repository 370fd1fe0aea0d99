// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The lines in the window's top left corner at a present: with the position
// display on (Tab), its lines and then "paused" and "gentle" where they
// hold. Paused before the song plays (the title, the menu), where no
// timeline shows and says so, "paused" stands there alone.
#include <string>
#include <vector>

namespace vantrel {

struct CornerState {
  bool positionShown = false;  // the position display is on
  bool paused = false;
  bool gentle = false;
  bool timelineShows = false;  // the timeline comes up while paused
};

std::vector<std::string> cornerLines(const CornerState& state, std::vector<std::string> positionLines);

}  // namespace vantrel
