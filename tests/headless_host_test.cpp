// SPDX-License-Identifier: GPL-2.0-or-later
// The headless host's virtual clock, the audio it pulls in lockstep with
// it, and the poll rule of the emulated PC that idles a polling loop.
#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include "display/machine.h"
#include "display/palette.h"
#include "host/headless/replay_host.h"

namespace vantrel {
namespace {

// Samples due after k retraces of 70.0863 Hz at 44,100 Hz.
int64_t samplesAfter(int64_t k) { return k * 44100 * 10000 / 700863; }

// Renders a running count instead of sound, so a lost, repeated or swapped sample shows up in
// AudioSink, which counts along. Values are cut to 16 bits and wrap after 65536; both sides cut
// alike, so the wrap does no harm. The total is in frames, two values each.
class CountingSource : public AudioSource {
 public:
  void render(int16_t* samples, size_t frames) override {
    for (size_t i = 0; i < frames * 2; ++i) samples[i] = static_cast<int16_t>(next_++);
    rendered += frames;
  }
  uint64_t rendered = 0;

 private:
  uint32_t next_ = 0;
};

// Checks that the blocks handed on are the ones rendered, in order.
class AudioSink : public CaptureSink {
 public:
  void frame(int64_t retrace, const Frame&) override { frames.push_back(retrace); }
  // The expected value moves on even after a mismatch, so one dropped sample makes what follows
  // count as out of order too, and the tests ask for exactly 0. Here count is in frames, which
  // keeps the total comparable with the source's.
  void audio(const int16_t* samples, size_t count, int channels) override {
    for (size_t i = 0; i < count * static_cast<size_t>(channels); ++i)
      if (samples[i] != static_cast<int16_t>(expected_++)) ++outOfOrder;
    received += count;
  }
  std::vector<int64_t> frames;
  uint64_t received = 0;
  int outOfOrder = 0;

 private:
  uint32_t expected_ = 0;
};

struct Fixture {
  HeadlessHost host;
  Vga vga;
  Keyboard keyboard;
  void retraces(int64_t n) {
    for (int64_t i = 0; i < n; ++i) host.waitRetrace(vga.frame(), keyboard);
  }
};

TEST(VirtualClock, RetracesFollowTheRefreshFraction) {
  Fixture f;
  EXPECT_EQ(f.host.nowNs(), 0);
  f.retraces(1);
  EXPECT_EQ(f.host.retraceCount(), 1);
  EXPECT_EQ(f.host.nowNs(), 14268123);  // floor(10^13 / 700863)
  f.retraces(63);
  EXPECT_EQ(f.host.retraceCount(), 64);
  // Taken from the fraction as a whole, floor(64 * 10^13 / 700863). Adding up 64 rounded periods
  // of 14268123 ns would give 913159872, already 46 ns short.
  EXPECT_EQ(f.host.nowNs(), 913159918);
}

TEST(VirtualClock, RetraceStartsStayExactOverLongRuns) {
  EXPECT_EQ(retraceStartNs(700863), 10'000'000'000'000);
  // The plain product 1'000'000 * 10^13 = 10^19 no longer fits a signed 64-bit integer, so this
  // value and the next fail if the start is computed by multiplying first in that type.
  EXPECT_EQ(retraceStartNs(1'000'000), 14'268'123'727'461);  // four hours in
  EXPECT_EQ(retraceStartNs(10'000'000), 142'681'237'274'617);
}

TEST(VirtualClock, IdleMovesOneMillisecondAndTheNextRetraceIsTheNextAfterNow) {
  Fixture f;
  f.host.idle(f.vga.frame(), f.keyboard);
  EXPECT_EQ(f.host.nowNs(), 1'000'000);
  f.retraces(1);  // 1 ms into the first period: retrace 1 is still ahead
  EXPECT_EQ(f.host.retraceCount(), 1);
  EXPECT_EQ(f.host.nowNs(), retraceStartNs(1));
  for (int i = 0; i < 15; ++i) f.host.idle(f.vga.frame(), f.keyboard);  // 15 ms > one period
  f.retraces(1);
  // The 15 ms carry the clock from 14.27 to 29.27 ms, past the start of retrace 2 at 28.54 ms. The
  // wait therefore ends at retrace 3, at 42.80 ms: a retrace missed while idling is counted but
  // not waited for.
  EXPECT_EQ(f.host.retraceCount(), 3);
  EXPECT_EQ(f.host.nowNs(), retraceStartNs(3));
}

TEST(VirtualClock, FramesAreHandedOnWithTheirRetraceNumber) {
  Fixture f;
  AudioSink sink;
  f.host.addSink(&sink);
  f.retraces(3);
  // The picture given to a wait is numbered with the count before that wait, so the first one is
  // 0.
  EXPECT_EQ(sink.frames, (std::vector<int64_t>{0, 1, 2}));
}

TEST(VirtualClock, PicturesAreSeenOnlyWithACaptureAndInAReplayOnlyFromItsHandOver) {
  HeadlessHost bare;
  EXPECT_FALSE(bare.picturesSeen());
  AudioSink sink;
  HeadlessHost capturing;
  capturing.addSink(&sink);
  EXPECT_TRUE(capturing.picturesSeen());
  for (HeadlessHost* live : {&bare, &capturing}) {
    // The replay hands over once three retraces are counted. Until then it denies that pictures
    // are seen, even over a capturing host; afterwards it answers as the live host does.
    ReplayHost replay(*live, [](const HeadlessHost& r) { return r.retraceCount() >= 3; });
    Vga vga;
    Keyboard keyboard;
    EXPECT_FALSE(replay.picturesSeen());
    for (int i = 0; i < 3; ++i) replay.waitRetrace(vga.frame(), keyboard);
    ASSERT_TRUE(replay.handedOver());
    EXPECT_EQ(replay.picturesSeen(), live->picturesSeen());
  }
}

TEST(VirtualClock, FadeTakes64RetracesAndJustUnderASecond) {
  HeadlessHost host;
  Machine pc(host, DataFiles("."));
  SavedPalette store;
  fadePalette(pc, store, FadeMode::OutToBlack);
  // One retrace per step: 64 * 14.268 ms = 913.2 ms.
  EXPECT_EQ(host.retraceCount(), 64);
  EXPECT_NEAR(host.nowNs() / 1e9, 0.913, 0.0005);
  fadePalette(pc, store, FadeMode::InFromBlack);
  EXPECT_EQ(host.retraceCount(), 128);
}

TEST(AudioLockstep, SamplesPulledAfterKRetraces) {
  // 437 and 233621 are where a clock rounded to whole nanoseconds falls a
  // sample behind.
  for (int64_t k : {1, 2, 64, 437, 1000, 70086, 129838, 233621}) {
    Fixture f;
    CountingSource source;
    AudioSink sink;
    f.host.addSink(&sink);
    ASSERT_TRUE(f.host.startAudio(AudioFormat{}, source));
    f.retraces(k);
    EXPECT_EQ(static_cast<int64_t>(f.host.audibleSample()), samplesAfter(k)) << k << " retraces";
    // Nothing is rendered ahead of the clock: after one retrace, 629.22 samples are due and 629
    // have been pulled.
    EXPECT_EQ(source.rendered, f.host.audibleSample()) << k;
    EXPECT_EQ(sink.received, source.rendered) << k;
    EXPECT_EQ(sink.outOfOrder, 0) << k;
  }
}

// The sample count starts at the retrace where the audio starts, so the earlier retraces must
// leave no rounding remainder in it.
TEST(AudioLockstep, CountsFromTheRetraceTheMusicStartsAt) {
  for (int64_t before : {1, 64, 437, 5000}) {
    Fixture f;
    f.retraces(before);
    CountingSource source;
    ASSERT_TRUE(f.host.startAudio(AudioFormat{}, source));
    f.retraces(437);
    EXPECT_EQ(static_cast<int64_t>(f.host.audibleSample()), samplesAfter(437)) << "started after " << before;
  }
}

TEST(AudioLockstep, IdleStepsPullTheirShare) {
  Fixture f;
  CountingSource source;
  ASSERT_TRUE(f.host.startAudio(AudioFormat{}, source));
  for (int i = 0; i < 10; ++i) f.host.idle(f.vga.frame(), f.keyboard);
  EXPECT_EQ(f.host.audibleSample(), 441u);  // 10 ms at 44.1 kHz
}

TEST(AudioLockstep, SilentOutputIsTimedButNotHandedOn) {
  Fixture f;
  CountingSource source;
  AudioSink sink;
  f.host.addSink(&sink);
  AudioFormat silent;
  silent.audible = false;
  ASSERT_TRUE(f.host.startAudio(silent, source));
  f.retraces(70);
  // The source is still pulled at full rate, 44045 samples in 70 retraces, so a song keeps its
  // timing without sound output.
  EXPECT_EQ(static_cast<int64_t>(source.rendered), samplesAfter(70));
  EXPECT_EQ(sink.received, 0u);
}

TEST(AudioLockstep, StopsPullingWhenStopped) {
  Fixture f;
  CountingSource source;
  ASSERT_TRUE(f.host.startAudio(AudioFormat{}, source));
  f.retraces(10);
  f.host.stopAudio();
  // Read after stopAudio and not before, because stopping can itself pull a last stretch, as the
  // next test shows.
  const uint64_t rendered = source.rendered;
  f.retraces(10);
  EXPECT_EQ(source.rendered, rendered);
}

TEST(AudioLockstep, AStoppedSourcesLastMillisecondsArePlayedOnAsTheClockReachesThem) {
  Fixture f;
  CountingSource source;
  AudioSink sink;
  f.host.addSink(&sink);
  ASSERT_TRUE(f.host.startAudio(AudioFormat{}, source));
  f.retraces(10);
  f.host.stopAudio();
  // Ten retraces make 6292 samples, and stopping takes 441 more, 6733 in all. The sink then
  // receives that tail at the pace of the clock: 44 samples in the next millisecond, the rest
  // during the ten retraces that follow, while the source is not asked again.
  EXPECT_EQ(static_cast<int64_t>(source.rendered), samplesAfter(10) + 441);  // 10 ms, taken at once
  EXPECT_EQ(static_cast<int64_t>(sink.received), samplesAfter(10));          // but not heard yet
  f.host.idle(f.vga.frame(), f.keyboard);
  EXPECT_EQ(static_cast<int64_t>(sink.received), samplesAfter(10) + 44);  // a millisecond of them
  f.retraces(10);
  EXPECT_EQ(sink.received, source.rendered);
  EXPECT_EQ(sink.outOfOrder, 0);
  EXPECT_EQ(static_cast<int64_t>(source.rendered), samplesAfter(10) + 441);
}

// A loop that repeats a query with no retrace wait idles once per pass.
TEST(PollRule, RepeatedQueryWithoutRetraceIdlesOncePerPass) {
  HeadlessHost host;
  Machine pc(host, DataFiles("."));
  pc.escPressed();
  EXPECT_EQ(host.nowNs(), 0);  // the first query costs nothing
  for (int pass = 1; pass <= 5; ++pass) {
    pc.escPressed();
    EXPECT_EQ(host.nowNs(), pass * 1'000'000) << pass;
  }
}

TEST(PollRule, LoopOfSeveralQueriesIdlesOncePerPass) {
  HeadlessHost host;
  Machine pc(host, DataFiles("."));
  for (int pass = 0; pass < 10; ++pass) {
    pc.readKey();
    pc.poll(Machine::Poll::Order);
    pc.poll(Machine::Poll::Row);
  }
  // Ten passes give nine idles: the first pass asks everything for the first time, and in later
  // ones just the repeated readKey idles. That idle has to open a new pass, or Order and Row would
  // count as repeats as well and the clock would reach 27 ms.
  EXPECT_EQ(host.nowNs(), 9 * 1'000'000);
}

TEST(PollRule, ARetraceWaitBetweenQueriesCostsNoIdle) {
  HeadlessHost host;
  Machine pc(host, DataFiles("."));
  for (int frame = 0; frame < 10; ++frame) {
    pc.waitRetrace();
    pc.escPressed();
    pc.poll(Machine::Poll::Order);
  }
  EXPECT_EQ(host.retraceCount(), 10);
  // The clock stands exactly on a retrace start, since each wait makes the queries after it count
  // as new; a single idle would put it 1 ms later.
  EXPECT_EQ(host.nowNs(), retraceStartNs(10));
}

}  // namespace
}  // namespace vantrel
