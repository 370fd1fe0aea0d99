// SPDX-License-Identifier: GPL-2.0-or-later
// The window's corner lines: the position display's with "paused" and
// "gentle" under them, nothing without it, but "paused" alone where the
// show is paused before the timeline can say so (the menu).
#include "host/sdl/corner_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

TEST(CornerLines, SayWhatHoldsWhereNothingElseDoes) {
  const std::vector<std::string> position = {"scene 3 phase 6", "order 25:58  retrace 9492"};
  struct Case {
    const char* name;
    CornerState state;
    std::vector<std::string> lines;
  } const cases[] = {
      {"playing", {}, {}},
      {"playing, gentle", {.gentle = true, .timelineShows = true}, {}},
      {"paused in the scenes: the timeline says so", {.paused = true, .timelineShows = true}, {}},
      {"paused at the menu", {.paused = true}, {"paused"}},
      {"paused at the menu, gentle", {.paused = true, .gentle = true}, {"paused"}},
      {"the position display", {.positionShown = true, .timelineShows = true}, position},
      {"the position display, paused and gentle",
       {.positionShown = true, .paused = true, .gentle = true, .timelineShows = true},
       {position[0], position[1], "paused", "gentle"}},
      {"the position display at the menu, paused",
       {.positionShown = true, .paused = true},
       {position[0], position[1], "paused"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cornerLines(c.state, c.state.positionShown ? position : std::vector<std::string>{}), c.lines);
  }
}

}  // namespace
}  // namespace vantrel
