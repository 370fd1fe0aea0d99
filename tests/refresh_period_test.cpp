// SPDX-License-Identifier: GPL-2.0-or-later
// A display's refresh period from the moments presents that waited for
// its vertical sync came back: displays of common rates with a clock's
// jitter, a present held up now and then, and runs that must leave the
// period unknown (presents that did not wait, gaps that do not agree).
#include "host/live/refresh_period.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace vantrel {
namespace {

// Seventeen returns `periodNs` apart from 3 ms on, each off by the
// jitter's next value; the returns listed in `held` come `heldNs` late
// (a busy machine: the next present is on time again).
std::vector<int64_t> returns(int64_t periodNs, int64_t jitterNs, std::vector<int> held = {}, int64_t heldNs = 0) {
  std::vector<int64_t> at;
  for (int i = 0; i < 17; ++i) {
    const int64_t jitter = jitterNs * ((i * 7) % 5 - 2) / 2;  // -jitter .. +jitter, unevenly
    bool late = false;
    for (const int h : held) late = late || h == i;
    at.push_back(3'000'000 + i * periodNs + jitter + (late ? heldNs : 0));
  }
  return at;
}

TEST(RefreshPeriod, FromPresentsThatWaited) {
  struct Case {
    const char* name;
    std::vector<int64_t> returned;
    int64_t periodNs, toleranceNs;
  } const cases[] = {
      {"60 Hz, exact", returns(16'666'667, 0), 16'666'667, 1},
      {"60 Hz, 0.2 ms of jitter", returns(16'666'667, 200'000), 16'666'667, 60'000},
      {"59.94 Hz", returns(16'683'350, 100'000), 16'683'350, 60'000},
      {"75 Hz", returns(13'333'333, 100'000), 13'333'333, 60'000},
      {"120 Hz", returns(8'333'333, 100'000), 8'333'333, 60'000},
      {"144 Hz", returns(6'944'444, 50'000), 6'944'444, 30'000},
      {"60 Hz, two presents held up 5 ms", returns(16'666'667, 100'000, {4, 11}, 5'000'000), 16'666'667, 60'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<int64_t> period = refreshPeriodFromPresents(c.returned);
    ASSERT_TRUE(period);
    EXPECT_LE(std::abs(*period - c.periodNs), c.toleranceNs) << *period;
  }
}

TEST(RefreshPeriod, UnknownWhereThePresentsDoNotSayIt) {
  std::vector<int64_t> alternating;  // a refresh, then two, then one ...
  for (int i = 0, at = 0; i < 17; ++i) alternating.push_back(at += (i % 2 ? 2 : 1) * 16'666'667);
  struct Case {
    const char* name;
    std::vector<int64_t> returned;
  } const cases[] = {
      {"presents that did not wait", returns(40'000, 5'000)},
      {"slower than any display", returns(60'000'000, 0)},
      {"gaps of one and two refreshes in turn", alternating},
      {"too few presents", {0, 16'666'667, 33'333'333, 50'000'000}},
      {"none", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(refreshPeriodFromPresents(c.returned));
  }
}

}  // namespace
}  // namespace vantrel
