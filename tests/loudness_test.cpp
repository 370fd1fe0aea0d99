// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vantrel::data {
namespace {

constexpr int kRate = 44100;

// `seconds` of a sine of `hz` at `dbfs` peak on the channels marked in
// `on`, silence on the others.
std::vector<int16_t> sine(double hz, double dbfs, double seconds, std::vector<bool> on) {
  const auto frames = static_cast<size_t>(seconds * kRate);
  std::vector<int16_t> samples(frames * on.size());
  const double amplitude = 32767 * std::pow(10, dbfs / 20);
  for (size_t f = 0; f < frames; ++f)
    for (size_t c = 0; c < on.size(); ++c)
      if (on[c])
        samples[f * on.size() + c] =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * f / kRate)));
  return samples;
}

TEST(Loudness, ReadsSinesAsTheMetersDo) {
  // A full-scale 997 Hz sine reads -3.01 LUFS on one channel, 0 on two;
  // the low and the high one as ffmpeg's EBU R128 meter reads them.
  struct Case {
    double hz, dbfs;
    std::vector<bool> on;
    double lufs;
  };
  const Case cases[] = {
      {997, 0, {true}, -3.01},           {997, 0, {true, true}, 0.0}, {997, -20, {true, false}, -23.01},
      {997, -20, {false, true}, -23.01}, {20, 0, {true}, -16.9},      {10000, 0, {true}, 0.4}};
  for (const Case& c : cases) {
    const auto samples = sine(c.hz, c.dbfs, 2.0, c.on);
    const KWeighted weighted(samples, static_cast<int>(c.on.size()), kRate);
    // The first half second left out: the filters settle.
    EXPECT_NEAR(weighted.loudness(kRate / 2, 2 * kRate), c.lufs, 0.3) << c.hz << " Hz " << c.dbfs << " dBFS";
  }
  const std::vector<int16_t> silence(kRate * 2, 0);
  EXPECT_EQ(KWeighted(silence, 2, kRate).loudness(0, kRate), -120);
}

TEST(Loudness, TheLoudestMomentFindsABurstInSilence) {
  std::vector<int16_t> samples(static_cast<size_t>(kRate) * 4, 0);
  const auto burst = sine(997, -10, 0.6, {true});
  std::copy(burst.begin(), burst.end(), samples.begin() + kRate * 2);
  const KWeighted weighted(samples, 1, kRate);
  EXPECT_NEAR(weighted.loudestMomentary(0, 4 * kRate), -13.0, 0.3);
  EXPECT_LT(weighted.loudness(0, 4 * kRate), -20);
  EXPECT_EQ(weighted.loudestMomentary(0, kRate * 3 / 2), -120);  // before the burst
}

// The gates leave out the silence and the quiet passage: a tone with
// silence and a much softer tone around it reads as the tone alone, and
// a passage within 10 LU counts.
TEST(Loudness, IntegratedLoudnessGatesOutSilenceAndQuietPassages) {
  struct Case {
    double quietDbfs;  // the passage after the tone
    double lufs;
  };
  // -20 dBFS on both channels reads -20 LUFS; a passage 6 dB down pulls
  // the mean of equal lengths to 10 log10((1 + 0.251) / 2) = -2.04 LU.
  const Case cases[] = {{-60, -20.0}, {-26, -22.04}};
  for (const Case& c : cases) {
    std::vector<int16_t> samples(static_cast<size_t>(kRate) * 2 * 2, 0);  // two seconds of silence
    // Long enough that the few windows across each edge hardly count.
    const auto tone = sine(997, -20, 12.0, {true, true});
    const auto quiet = sine(997, c.quietDbfs, 12.0, {true, true});
    samples.insert(samples.end(), tone.begin(), tone.end());
    samples.insert(samples.end(), quiet.begin(), quiet.end());
    const KWeighted weighted(samples, 2, kRate);
    EXPECT_NEAR(weighted.integrated(0, 26 * kRate), c.lufs, 0.15) << c.quietDbfs << " dBFS after the tone";
  }
  EXPECT_EQ(KWeighted(std::vector<int16_t>(kRate * 2, 0), 2, kRate).integrated(0, kRate), -120);
}

}  // namespace
}  // namespace vantrel::data
