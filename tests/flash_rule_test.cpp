// SPDX-License-Identifier: GPL-2.0-or-later
// The general-flash rule on luminance sequences: what counts as a flash,
// and that the limiter keeps any sequence within three flashes a second
// while passing a sequence that already keeps it untouched.
#include "host/picture/flash_rule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/host.h"

namespace vantrel {
namespace {

// A square wave between two levels, one value per retrace: `perSecond`
// full cycles (two changes each) for `seconds`.
std::vector<double> squareWave(double low, double high, double perSecond, double seconds) {
  std::vector<double> levels;
  const auto retraces = static_cast<int64_t>(seconds * kRefreshNumerator / kRefreshDenominator);
  for (int64_t k = 0; k < retraces; ++k) {
    const double t = static_cast<double>(retraceStartNs(k)) / 1e9;
    levels.push_back(static_cast<int64_t>(t * perSecond * 2) % 2 ? high : low);
  }
  return levels;
}

int countFlashes(const std::vector<double>& levels) {
  FlashCounter counter;
  for (size_t k = 0; k < levels.size(); ++k) counter.add(levels[k], retraceStartNs(static_cast<int64_t>(k)));
  return counter.maxFlashesPerSecond();
}

struct RuleCase {
  const char* name;
  std::vector<double> levels;
  int flashes;  // the most in any second
};

TEST(FlashRule, CountsPairsOfOpposingChangesInAnySecond) {
  const RuleCase cases[] = {
      {"black and white at 10 Hz", squareWave(0.0, 1.0, 10, 3), 10},
      {"at 3 Hz", squareWave(0.0, 1.0, 3, 3), 3},
      {"changes just under a tenth", squareWave(0.40, 0.499, 10, 3), 0},
      {"changes of a tenth", squareWave(0.40, 0.50, 10, 3), 10},
      {"both sides bright", squareWave(0.80, 1.0, 10, 3), 0},
      {"darker side just below the limit", squareWave(0.79, 1.0, 10, 3), 10},
      {"a steady picture", std::vector<double>(300, 0.3), 0},
      // A slow fade moves far, but never back: one change, no flash.
      {"a fade to white",
       [] {
         std::vector<double> v;
         for (int k = 0; k < 64; ++k) v.push_back(k / 63.0);
         return v;
       }(),
       0},
      // Small steps add up: the change counts from the extreme reached.
      {"a rise in small steps, then a drop", {0.1, 0.14, 0.18, 0.22, 0.26, 0.1, 0.26, 0.1}, 2},
  };
  for (const RuleCase& c : cases) EXPECT_EQ(countFlashes(c.levels), c.flashes) << c.name;
}

TEST(FlashRule, LimiterHoldsOnlyWhatWouldBreakTheRule) {
  struct Case {
    const char* name;
    std::vector<double> levels;
    bool untouched;  // every picture admitted
  };
  const Case cases[] = {
      {"a strobe at 10 Hz", squareWave(0.0, 1.0, 10, 4), false},
      {"a strobe at 35 Hz", squareWave(0.05, 0.9, 35, 4), false},
      {"three flashes a second", squareWave(0.0, 1.0, 3, 4), true},
      {"a calm sequence", squareWave(0.3, 0.35, 12, 4), true},
  };
  for (const Case& c : cases) {
    FlashLimiter limiter;
    FlashCounter presented;
    double shown = c.levels.front();
    bool allAdmitted = true;
    for (size_t k = 0; k < c.levels.size(); ++k) {
      const int64_t t = retraceStartNs(static_cast<int64_t>(k));
      if (limiter.admit(c.levels[k], t))
        shown = c.levels[k];
      else
        allAdmitted = false;
      presented.add(shown, t);
    }
    EXPECT_LE(presented.maxFlashesPerSecond(), kFlashesPerSecond) << c.name;
    EXPECT_EQ(allAdmitted, c.untouched) << c.name;
    // Held, the strobe still flashes as often as the rule allows.
    if (!c.untouched) {
      EXPECT_EQ(presented.maxFlashesPerSecond(), kFlashesPerSecond) << c.name;
    }
  }
}

TEST(FlashRule, LuminanceOfPalettePicturesMatchesTheirPixels) {
  uint8_t dac[256][3] = {};
  dac[1][0] = dac[1][1] = dac[1][2] = 63;  // white
  dac[2][1] = 63;                          // green: 0.7152 of white
  const uint8_t picture[4] = {0, 1, 2, 2};
  EXPECT_NEAR(meanRelativeLuminance(picture, 4, dac), (0 + 1 + 0.7152 * 2) / 4, 1e-9);
  const uint32_t pixels[4] = {0xFF000000, 0xFFFFFFFF, 0xFF00FF00, 0xFF00FF00};
  EXPECT_NEAR(meanRelativeLuminance(pixels, 4), (0 + 1 + 0.7152 * 2) / 4, 1e-9);
  // Mid grey is far darker than half in linear light.
  const uint32_t grey = 0xFF808080;
  EXPECT_NEAR(meanRelativeLuminance(&grey, 1), 0.2158605, 1e-6);
}

}  // namespace
}  // namespace vantrel
