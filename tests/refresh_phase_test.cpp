// SPDX-License-Identifier: GPL-2.0-or-later
// Learning where a display's refreshes begin from presents that waited
// for its vertical sync, with a first present that came back late, a
// display a little off its stated rate, and a lone late present.
#include "host/live/refresh_phase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace vantrel {
namespace {

// How far a moment lies from the nearest refresh start of a display that
// refreshes every `periodNs` from `phaseNs` on.
int64_t offGrid(int64_t ns, int64_t phaseNs, int64_t periodNs) {
  int64_t off = (ns - phaseNs) % periodNs;
  if (off < 0) off += periodNs;
  return off > periodNs / 2 ? periodNs - off : off;
}

TEST(RefreshPhase, FindsTheRefreshesFromPresentsThatWaited) {
  struct Case {
    const char* name;
    int64_t statedPeriodNs, truePeriodNs, phaseNs, firstLateNs;
  } const cases[] = {
      {"60 Hz", 16'666'667, 16'666'667, 5'300'000, 6'000'000},
      {"stated 60 Hz, really 59.94", 16'666'667, 16'683'350, 1'000'000, 3'000'000},
      {"144 Hz", 6'944'444, 6'944'444, 2'000'000, 3'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefreshPhase phase(c.statedPeriodNs);
    EXPECT_FALSE(phase.refreshStartNs());
    uint32_t jitter = 99;
    // Ten seconds of presents, one refresh in seven without one; each
    // comes back up to 0.2 ms after its refresh began.
    for (int64_t k = 0; k * c.truePeriodNs < 10'000'000'000; ++k) {
      if (k % 7 == 3) continue;
      jitter = jitter * 1103515245 + 12345;
      const int64_t late = k == 0 ? c.firstLateNs : static_cast<int64_t>(jitter >> 16) % 200'000;
      phase.waitedUntil(c.phaseNs + k * c.truePeriodNs + late);
      if (k < 100) continue;
      ASSERT_TRUE(phase.refreshStartNs());
      ASSERT_LT(offGrid(*phase.refreshStartNs(), c.phaseNs, c.truePeriodNs), 500'000) << "after refresh " << k;
    }
  }
}

TEST(RefreshPhase, ALonePresentThatCameBackLateMovesItALittle) {
  const int64_t period = 16'666'667;
  RefreshPhase phase(period);
  for (int64_t k = 0; k < 50; ++k) phase.waitedUntil(k * period);
  ASSERT_EQ(offGrid(*phase.refreshStartNs(), 0, period), 0);
  phase.waitedUntil(50 * period + 6'000'000);
  EXPECT_LE(offGrid(*phase.refreshStartNs(), 0, period), 6'000'000 / 8);
  EXPECT_GT(offGrid(*phase.refreshStartNs(), 0, period), 0);
}

}  // namespace
}  // namespace vantrel
