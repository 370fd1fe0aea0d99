// SPDX-License-Identifier: GPL-2.0-or-later
// The line a --frames range that dumped nothing ends the run with: past
// the last retrace, before the first, or in a stretch without one.
#include "program/dump_range_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace vantrel {
namespace {

using testing::PrintTo;

// One run: the range asked for, the retraces the show presented and the line expected at its end.
struct RangeCase {
  // Becomes part of the test's name, where GoogleTest takes letters, digits and underscores and no
  // duplicates.
  const char* name;
  // Both ends are inclusive; a `last` of -1 leaves the range open, and the line then prints it as
  // "100-".
  int64_t first, last;
  std::vector<int64_t> retraces;  // presented, in order
  // Empty when at least one retrace fell inside the range, so there is nothing to explain.
  std::optional<std::string> line;
};

class DumpRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DumpRange, SaysWhyNothingWasDumped) {
  const RangeCase& c = GetParam();
  DumpRangeCheck note(c.first, c.last);
  // One blank picture serves for every retrace, as the cases differ in retrace numbers alone.
  const Frame picture{};
  for (int64_t retrace : c.retraces) note.frame(retrace, picture);
  // Asked after the last frame, since the wording depends on the retraces either side of the
  // range.
  EXPECT_EQ(note.nothingDumped(), c.line);
}

// A gap is reported by its own bounds, not the range's: with 256 and 1306 presented round 300-400,
// it runs from 256 + 1 = 257 to 1306 - 1 = 1305.
INSTANTIATE_TEST_SUITE_P(
    Ranges, DumpRange,
    ::testing::Values(
        RangeCase{"OneInside", 5, 5, {3, 4, 5, 6}, std::nullopt},
        RangeCase{"EdgesInside", 4, 9, {0, 1, 2, 3, 4, 20}, std::nullopt},
        RangeCase{"OpenRangeFromAPresentedRetrace", 4, -1, {3, 4}, std::nullopt},
        RangeCase{
            "PastTheEnd", 100, 200, {0, 1, 2, 3}, "--frames 100-200: nothing dumped: the show's last retrace is 3"},
        RangeCase{
            "OpenRangePastTheEnd", 100, -1, {0, 1, 2}, "--frames 100-: nothing dumped: the show's last retrace is 2"},
        RangeCase{
            "BeforeTheFirst", 0, 10, {1985, 1986}, "--frames 0-10: nothing dumped: the run's first retrace is 1985"},
        RangeCase{"InAWait",
                  300,
                  400,
                  {255, 256, 1306, 1307},
                  "--frames 300-400: nothing dumped: the show drew no retrace from 257 to 1305 (it waited for the "
                  "music)"},
        RangeCase{"OneRetraceInAWait",
                  300,
                  300,
                  {256, 1306},
                  "--frames 300: nothing dumped: the show drew no retrace from 257 to 1305 (it waited for the music)"},
        RangeCase{"NoRetraceAtAll", 0, 10, {}, "--frames 0-10: nothing dumped: the run drew no retrace"}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace vantrel
