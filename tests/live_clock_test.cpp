// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/live/live_clock.h"

#include <gtest/gtest.h>

#include "host/host.h"

namespace vantrel {
namespace {

// Not zero, so a wall time passed on as show time, or the reverse, fails the checks by five
// seconds.
constexpr int64_t kStart = 5'000'000'000;

TEST(LiveClock, RunsWithTheWallClockFromItsStart) {
  LiveClock clock(kStart);
  EXPECT_EQ(clock.showNs(kStart), 0);
  EXPECT_EQ(clock.showNs(kStart + 123'456), 123'456);
  EXPECT_EQ(clock.wallNsAt(retraceStartNs(70)), kStart + retraceStartNs(70));
}

TEST(LiveClock, PauseStopsTheClockAndShiftsLaterRetraces) {
  LiveClock clock(kStart);
  clock.pause(kStart + 100);
  EXPECT_TRUE(clock.paused());
  EXPECT_EQ(clock.showNs(kStart + 100), 100);
  EXPECT_EQ(clock.showNs(kStart + 9'000'000'000), 100);
  clock.pause(kStart + 200);  // a second pause request changes nothing
  // The clock stood from 100 to 1'000'100, so 1'000'000 ns drop out of show time. Had the second
  // request moved the stop to 200, the next reading would be 200.
  clock.resume(kStart + 1'000'100);
  EXPECT_FALSE(clock.paused());
  EXPECT_EQ(clock.showNs(kStart + 1'000'100), 100);
  EXPECT_EQ(clock.showNs(kStart + 1'000'150), 150);
  // The same 1'000'000 ns push back the wall time of a retrace still to come.
  EXPECT_EQ(clock.wallNsAt(retraceStartNs(1)), kStart + 1'000'000 + retraceStartNs(1));
  clock.resume(kStart + 5'000'000);  // not paused: nothing to resume
  EXPECT_EQ(clock.showNs(kStart + 5'000'000), 4'000'000);
}

TEST(NextRetrace, IsTheFirstOneStartingAfterNow) {
  struct Case {
    int64_t now;
    int64_t next;
  };
  const int64_t r1 = retraceStartNs(1), r70 = retraceStartNs(70);
  // The row for one full second below needs it to fall strictly between retraces 70 and 71.
  ASSERT_TRUE(r70 < 1'000'000'000 && retraceStartNs(71) > 1'000'000'000);
  // A time exactly on a start gives the following retrace: r1 gives 2, while r1 - 1 still gives 1.
  // Before the show starts, the answer is retrace 0.
  const Case cases[] = {{-5, 0},
                        {0, 1},
                        {1, 1},
                        {r1 - 1, 1},
                        {r1, 2},
                        {r1 + 1, 2},
                        {r70 - 1, 70},
                        {r70, 71},
                        {1'000'000'000, 71},
                        // A show several frames late waits for the coming retrace.
                        {retraceStartNs(500) + 5, 501}};
  for (const Case& c : cases) EXPECT_EQ(nextRetraceAfter(c.now), c.next) << c.now;
}

}  // namespace
}  // namespace vantrel
