// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "host/live/audible_sample_clock.h"
#include "host/live/audio_pull.h"

namespace vantrel {
namespace {

TEST(AudibleEstimate, DrainsTheLastBufferAtTheSampleRate) {
  struct Case {
    uint64_t handedOut;
    int64_t nsSince;
    uint64_t audible;
  };
  const Case cases[] = {
      {0, 0, 0},                // nothing handed out yet
      {1024, 0, 0},             // the first buffer is still queued
      {1024, 10'000'000, 441},  // 10 ms at 44.1 kHz
      {4096, 0, 3072},
      {4096, 23'219'955, 4096},   // a buffer's time later it has all played
      {4096, 900'000'000, 4096},  // a late callback never runs ahead
      {4096, -5, 3072},           // a clock read before the hand-over
      {500, 5'000'000, 0},        // less handed out than a buffer
  };
  for (const Case& c : cases)
    EXPECT_EQ(audibleSampleEstimate(c.handedOut, 1024, c.nsSince, 44100), c.audible) << c.handedOut << " " << c.nsSince;
}

TEST(AudibleEstimate, NeverGoesBackAtTheNextHandOver) {
  // Just before a (late or early) callback and just after it.
  for (int64_t since : {10'000'000, 23'000'000, 40'000'000}) {
    const uint64_t before = audibleSampleEstimate(8192, 1024, since, 44100);
    const uint64_t after = audibleSampleEstimate(8192 + 1024, 1024, 0, 44100);
    EXPECT_LE(before, after) << since;
  }
}

// A device that takes 1024 frames per callback, with callbacks late, early
// and on time, against a clock the test moves; the show asks for the sample
// heard when its next picture is seen, 1.5 retrace periods ahead.
TEST(AudibleSampleClock, NeverStepsBackForMomentsThatDoNot) {
  AudibleSampleClock clock;
  clock.open(44100, 1024, 0);
  const int64_t callbackGapsNs[] = {23'219'955, 40'000'000, 2'000'000, 23'219'955, 60'000'000, 1'000'000, 10'000'000};
  int64_t nextCallbackNs = 0;
  size_t gap = 0;
  uint64_t last = 0;
  for (int64_t now = 0; now < 2'000'000'000; now += 700'000) {
    while (nextCallbackNs <= now) {
      clock.handedOver(1024, nextCallbackNs);
      nextCallbackNs += callbackGapsNs[gap++ % std::size(callbackGapsNs)];
    }
    const int64_t moment = midRetraceNs(nextRetraceAfter(now));
    const uint64_t sample = clock.sampleAt(moment, now);
    // The late callbacks would make it step back (by a sample or so) if
    // the answers were not held.
    ASSERT_GE(sample, last) << "at " << now << " ns";
    last = sample;
  }
  EXPECT_GT(last, 44100u);
}

TEST(AudibleSampleClock, AddsWhatPlaysUntilThePictureIsSeen) {
  AudibleSampleClock clock;
  clock.open(44100, 1024, 0);
  clock.handedOver(1024, 0);
  clock.handedOver(1024, 23'219'955);
  // 10 ms after the second hand-over 1024 + 441 frames have played.
  const int64_t now = 33'219'955;
  EXPECT_EQ(clock.sampleAt(now, now), 1465u);
  // A picture seen 20 ms from now: 882 frames more.
  EXPECT_EQ(clock.sampleAt(now + 20'000'000, now), 1465u + 882u);
  // Asked for now again afterwards (a trace), the answer is the sample heard
  // now, not the one held for the later moment.
  EXPECT_EQ(clock.sampleAt(now, now), 1465u);
}

class CountingSource : public AudioSource {
 public:
  void render(int16_t* samples, size_t frames) override {
    for (size_t i = 0; i < frames * 2; ++i) samples[i] = 1;
    rendered += frames;
    ++calls;
  }
  uint64_t rendered = 0;
  int calls = 0;
};

TEST(AudioPull, RendersWhatTheClockHasMadeDue) {
  CountingSource source;
  AudioPull pull;
  pull.start(AudioFormat{44100, 2, false}, source, 2'000'000'000);
  pull.pullUntil(1'000'000'000);  // before the start
  EXPECT_EQ(source.rendered, 0u);
  pull.pullUntil(2'500'000'000);
  EXPECT_EQ(source.rendered, 22050u);
  EXPECT_EQ(pull.samplesPulled(), 22050u);
  pull.pullUntil(2'500'000'000);  // nothing new is due
  EXPECT_EQ(source.rendered, 22050u);
  pull.pullUntil(3'000'000'000);
  EXPECT_EQ(pull.samplesPulled(), 44100u);
  pull.stop();
  pull.pullUntil(9'000'000'000);
  EXPECT_EQ(source.rendered, 44100u);
}

}  // namespace
}  // namespace vantrel
