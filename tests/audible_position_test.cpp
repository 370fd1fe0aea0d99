// SPDX-License-Identifier: GPL-2.0-or-later
// The audible-position map behind an output that keeps a known number of
// samples queued: what is reported is what is heard, not what was rendered.
#include "sound/audible_position.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

// A song of ticks of 100 samples, 3 ticks a row, 4 rows an order.
constexpr uint64_t kTickSamples = 100;
constexpr uint64_t kTicksPerRow = 3;
constexpr uint64_t kRowsPerOrder = 4;

AudiblePosition truthAt(uint64_t sample) {
  const uint64_t row = sample / (kTickSamples * kTicksPerRow);
  return {static_cast<uint8_t>(row / kRowsPerOrder), static_cast<uint8_t>(row % kRowsPerOrder)};
}

// Renders ahead of the device as an engine does: every tick that starts at
// or before the next sample to hand out is recorded first. The device
// keeps `latency` samples queued, so the one heard is that much behind.
class FakeOutput {
 public:
  FakeOutput(AudiblePositionMap& map, uint64_t latency) : map_(map), latency_(latency) {}

  void handOut(uint64_t frames) {
    handedOut_ += frames;
    while (nextTick_ * kTickSamples <= handedOut_) {
      map_.record(nextTick_ * kTickSamples, truthAt(nextTick_ * kTickSamples));
      ++nextTick_;
    }
  }
  uint64_t audible() const { return handedOut_ < latency_ ? 0 : handedOut_ - latency_; }
  uint64_t handedOut() const { return handedOut_; }

 private:
  AudiblePositionMap& map_;
  uint64_t latency_;
  uint64_t handedOut_ = 0;
  uint64_t nextTick_ = 0;
};

class LatencyCase : public ::testing::TestWithParam<uint64_t> {};

TEST_P(LatencyCase, ReportsTheRowBeingHeardAtEveryRowBoundary) {
  AudiblePositionMap map;
  FakeOutput output(map, GetParam());
  output.handOut(0);
  const uint64_t rowSamples = kTickSamples * kTicksPerRow;
  for (uint64_t boundary = rowSamples; boundary <= 12 * rowSamples; boundary += rowSamples) {
    // Hand out up to one sample before the row starts to be heard, then
    // the sample that starts it.
    output.handOut(boundary + GetParam() - 1 - output.handedOut());
    ASSERT_EQ(output.audible(), boundary - 1);
    EXPECT_EQ(map.at(output.audible()), truthAt(boundary - 1)) << "boundary " << boundary;
    output.handOut(1);
    EXPECT_EQ(map.at(output.audible()), truthAt(boundary)) << "boundary " << boundary;
  }
}

TEST_P(LatencyCase, OrderChangesExactlyWhenItsFirstSampleIsHeard) {
  AudiblePositionMap map;
  FakeOutput output(map, GetParam());
  const uint64_t orderSamples = kTickSamples * kTicksPerRow * kRowsPerOrder;
  std::vector<uint64_t> changes;  // samples handed out when the reported order changed
  uint8_t reported = 0;
  while (output.handedOut() < 3 * orderSamples + GetParam()) {
    output.handOut(1);
    const uint8_t order = map.at(output.audible()).order;
    if (order != reported) changes.push_back(output.handedOut());
    reported = order;
  }
  EXPECT_EQ(changes, (std::vector<uint64_t>{orderSamples + GetParam(), 2 * orderSamples + GetParam(),
                                            3 * orderSamples + GetParam()}));
}

INSTANTIATE_TEST_SUITE_P(Latencies, LatencyCase, ::testing::Values(0, 1, 450, 2205));

TEST(AudiblePositionMap, BeforeTheFirstTickTheSongIsAtItsStart) {
  AudiblePositionMap map;
  EXPECT_EQ(map.at(0), (AudiblePosition{0, 0}));
  map.record(1000, {2, 7});
  EXPECT_EQ(map.at(999), (AudiblePosition{0, 0}));
  EXPECT_EQ(map.at(1000), (AudiblePosition{2, 7}));
  EXPECT_EQ(map.at(5000), (AudiblePosition{2, 7}));
}

TEST(AudiblePositionMap, AnswersTheLastStretchInAnyOrderAndForgetsWhatLiesBehindIt) {
  AudiblePositionMap map;
  constexpr uint64_t kTicks = 3000;  // 1000 rows
  for (uint64_t tick = 0; tick < kTicks; ++tick) map.record(tick * kTickSamples, truthAt(tick * kTickSamples));
  const uint64_t end = kTicks * kTickSamples;
  const uint64_t rowSamples = kTickSamples * kTicksPerRow;
  EXPECT_LE(map.size(), AudiblePositionMap::kKeptFrames / rowSamples + 2);
  // A moment ahead first, then the sample heard now: both hold.
  EXPECT_EQ(map.at(end - 1), truthAt(end - 1));
  for (uint64_t sample = end - AudiblePositionMap::kKeptFrames; sample < end; sample += 77)
    ASSERT_EQ(map.at(sample), truthAt(sample)) << sample;
}

}  // namespace
}  // namespace vantrel
