// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/band_energy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vantrel::data {
namespace {

// Measures synthetic sines whose spectrum and stereo width are known beforehand. Both tests build
// their songs with stereoSine, which interleaves left and right samples, then compare band shares,
// the centroid or the side-to-mid ratio with values worked out by hand.
constexpr int kRate = 44100;

// One second of stereo: a sine of `hz` on the left at `left` of full
// scale and on the right at `right`.
SongRender stereoSine(double hz, double left, double right) {
  SongRender song;
  song.rate = kRate;
  song.channels = 2;
  for (int f = 0; f < kRate; ++f) {
    // With gains up to 1 the peak of 20000 stays inside int16_t, so no sample clips and adds
    // overtones.
    const double v = 20000 * std::sin(2 * std::numbers::pi * hz * f / kRate);
    song.samples.push_back(static_cast<int16_t>(std::lround(v * left)));
    song.samples.push_back(static_cast<int16_t>(std::lround(v * right)));
  }
  return song;
}

TEST(BandEnergy, ATonesEnergyLiesInItsBand) {
  struct Case {
    double hz, low, high, share;
  };
  const Case cases[] = {{300, 250, 500, 1.0}, {300, 2000, 4000, 0.0}, {3000, 2000, 4000, 1.0}, {1000, 250, 500, 0.0}};
  for (const Case& c : cases) {
    const SongRender song = stereoSine(c.hz, 1, 1);
    const BandEnergy bands(song, 0, kRate);
    EXPECT_NEAR(bands.share(c.low, c.high), c.share, 0.01) << c.hz << " Hz in " << c.low << "-" << c.high;
  }
  EXPECT_NEAR(BandEnergy(stereoSine(1000, 1, 1), 0, kRate).centroidHz(), 1000, 15);
  // Silence has no energy to divide by; the share must still be 0, not NaN.
  SongRender silence = stereoSine(1000, 0, 0);
  EXPECT_EQ(BandEnergy(silence, 0, kRate).share(0, kRate), 0);
}

TEST(BandEnergy, SideToMidGrowsAsTheSidesDiffer) {
  struct Case {
    double left, right, ratio;  // ((l - r) / (l + r))^2
  };
  // For gains 1 and 0.5 the ratio is (0.5 / 1.5)^2 = 1/9; squaring makes swapped sides equal.
  const Case cases[] = {{1, 1, 0}, {1, 0, 1}, {1, 0.5, 1.0 / 9}, {0.5, 1, 1.0 / 9}};
  for (const Case& c : cases)
    EXPECT_NEAR(sideToMid(stereoSine(440, c.left, c.right), 0, kRate), c.ratio, 0.001) << c.left << " " << c.right;
  // Relabelled as mono, the same 88200 values count as 88200 frames, and one channel has no side
  // signal.
  SongRender mono = stereoSine(440, 1, 1);
  mono.channels = 1;
  EXPECT_EQ(sideToMid(mono, 0, kRate / 2), 0);
}

}  // namespace
}  // namespace vantrel::data
