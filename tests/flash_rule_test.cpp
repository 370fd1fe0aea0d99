// SPDX-License-Identifier: GPL-2.0-or-later
// The general-flash rule on luminance sequences: what counts as a flash,
// and that the limiter keeps any sequence within three flashes a second
// while passing a sequence that already keeps it untouched.
#include "host/picture/flash_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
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

// A steady 0.4 with a one-picture dip to 0.2 at each of `at`.
std::vector<double> dips(const std::vector<int>& at, size_t count) {
  std::vector<double> levels(count, 0.4);
  for (const int k : at) levels[static_cast<size_t>(k)] = 0.2;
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
      // Four one-picture dips, each two changes, within 70 pictures (0.999 s).
      {"four dips in under a second", dips({22, 34, 82, 90}, 200), 4},
      {"four dips in just over a second", dips({22, 34, 82, 93}, 200), 3},
  };
  for (const RuleCase& c : cases) EXPECT_EQ(countFlashes(c.levels), c.flashes) << c.name;
}

// A change counts in a window when either of its ends does: a slow change
// whose last picture at its low is inside a second is in that second,
// though it ends after it.
TEST(FlashRule, AChangeCountsAtWhicheverEndGivesTheMost) {
  // Three one-picture pulses: six changes, the first from picture 9 to 10.
  std::vector<double> levels(150, 0.3);
  for (const size_t k : {10u, 20u, 30u}) levels[k] = 0.6;
  // At its low until picture 75 (within a second of picture 9), then up
  // by small steps to a change at picture 85 (not within it).
  for (size_t k = 76; k < levels.size(); ++k) levels[k] = std::min(0.45, 0.3 + static_cast<double>(k - 75) * 0.011);
  FlashCounter counter;
  for (size_t k = 0; k < levels.size(); ++k) counter.add(levels[k], retraceStartNs(static_cast<int64_t>(k)));
  EXPECT_EQ(counter.maxChangesPerSecond(), 7);
  EXPECT_EQ(counter.maxFlashesPerSecond(), 3);

  // A fall by way of a picture that is not dark enough to end it (as at the
  // end of a strobe: 1.0, then 0.802 for a while, then 0.633) begins at the
  // last picture at 1.0: inside the second of the pulses before it.
  std::vector<double> strobe(150, 0.07);
  for (const size_t k : {10u, 20u}) strobe[k] = 1.0;
  strobe[60] = 1.0;
  for (size_t k = 61; k < 86; ++k) strobe[k] = 0.802;
  for (size_t k = 86; k < strobe.size(); ++k) strobe[k] = 0.633;
  FlashCounter fall;
  for (size_t k = 0; k < strobe.size(); ++k) fall.add(strobe[k], retraceStartNs(static_cast<int64_t>(k)));
  EXPECT_EQ(fall.maxChangesPerSecond(), 6);
}

TEST(FlashRule, LimiterHoldsOnlyWhatWouldBreakTheRule) {
  struct Case {
    const char* name;
    std::vector<double> levels;
    bool untouched;  // every picture admitted
  };
  std::mt19937 random(37);
  const auto noise = [&random](size_t count) {
    std::vector<double> levels;
    std::uniform_real_distribution<double> level(0.0, 1.0);
    for (size_t k = 0; k < count; ++k) levels.push_back(level(random));
    return levels;
  };
  const Case cases[] = {
      {"a strobe at 10 Hz", squareWave(0.0, 1.0, 10, 4), false},
      {"a strobe at 35 Hz", squareWave(0.05, 0.9, 35, 4), false},
      // Six changes a second, evenly: seven of them fall within 70
      // pictures, 0.999 s, somewhere.
      {"three flashes a second", squareWave(0.0, 1.0, 3, 4), false},
      {"a little under three flashes a second", squareWave(0.0, 1.0, 2.9, 4), true},
      {"dips in pairs, eight changes in 70 pictures", dips({22, 23, 34, 35, 82, 83, 90, 91}, 300), false},
      {"random pictures", noise(700), false},
      {"a calm sequence", squareWave(0.3, 0.35, 12, 4), true},
  };
  // On the show's retraces, and as a live window presents them: some late,
  // some dropped.
  for (const bool live : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(live ? "live" : "on every retrace");
      FlashLimiter limiter;
      FlashCounter presented;
      double shown = c.levels.front();
      bool allAdmitted = true;
      int64_t t = 0;
      for (size_t k = 0; k < c.levels.size(); ++k) {
        t = live ? t + std::uniform_int_distribution<int64_t>(kRetracePeriodNs / 2, 3 * kRetracePeriodNs)(random)
                 : retraceStartNs(static_cast<int64_t>(k));
        if (limiter.admit(c.levels[k], t))
          shown = c.levels[k];
        else
          allAdmitted = false;
        presented.add(shown, t);
      }
      EXPECT_LE(presented.maxChangesPerSecond(), 2 * kFlashesPerSecond) << c.name;
      if (!live) {
        EXPECT_EQ(allAdmitted, c.untouched) << c.name;
      }
      // Held, the strobe still flashes as often as the rule allows.
      if (!c.untouched && !live) {
        EXPECT_EQ(presented.maxFlashesPerSecond(), kFlashesPerSecond) << c.name;
      }
    }
  }
}

// Held at the end of a strobe, the picture goes on to the show's own once
// the rule allows, whatever the show does meanwhile: here a picture a little
// below the strobe's bright one, then a darker one for seconds (a fall from
// the bright one that, begun in the strobe's full second, could never be
// shown).
TEST(FlashRule, AHeldPictureGoesOnOnceTheRuleAllows) {
  // Six changes in 21 pictures, the last a rise to 0.9: the second is full.
  std::vector<double> levels;
  for (int pulse = 0; pulse < 7; ++pulse) levels.insert(levels.end(), 3, pulse % 2 ? 0.05 : 0.9);
  levels.push_back(0.802);
  levels.insert(levels.end(), 400, 0.75);
  FlashLimiter limiter;
  FlashCounter presented;
  double shown = levels.front();
  for (size_t k = 0; k < levels.size(); ++k) {
    const int64_t t = retraceStartNs(static_cast<int64_t>(k));
    if (limiter.admit(levels[k], t)) shown = levels[k];
    presented.add(shown, t);
  }
  EXPECT_EQ(shown, 0.75);
  EXPECT_LE(presented.maxChangesPerSecond(), 2 * kFlashesPerSecond);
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
