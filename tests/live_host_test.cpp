// SPDX-License-Identifier: GPL-2.0-or-later
// What the window and the page share as live hosts, on a wall clock and a
// sound device of the test's own.
#include "host/live/live_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

int64_t testWallNs = 0;
int64_t testWall() { return testWallNs; }

// A device that notes each pause with the clock's state at that moment.
class NotingDevice {
 public:
  struct Pause {
    bool paused;
    bool clockPausedThen;
  };

  explicit NotingDevice(std::function<bool()> clockPaused) : clockPaused_(std::move(clockPaused)) {}
  bool open(const AudioFormat&, AudioSource&, uint64_t firstSample = 0) {
    open_ = opens;
    firstSample_ = firstSample;
    return open_;
  }
  void release() { open_ = false; }
  bool isOpen() const { return open_; }
  void pause(bool paused) { pauses.push_back({paused, clockPaused_()}); }
  uint64_t audibleSampleAt(int64_t, int64_t) const { return firstSample_; }

  bool opens = true;
  std::vector<Pause> pauses;

 private:
  std::function<bool()> clockPaused_;
  bool open_ = false;
  uint64_t firstSample_ = 0;
};

class TestHost : public LiveHost<NotingDevice> {
 public:
  TestHost() : LiveHost(testWall, "the test's sound", [this] { return clock_.paused(); }) {}
  void waitRetrace(const Frame&, KeySink&) override {}
  void idle(const Frame&, KeySink&) override {}
  void pumpEvents(KeySink&) override {}
  using LiveHost::togglePause;
  bool paused() const { return clock_.paused(); }
  NotingDevice& device() { return audio_.device; }
  int pausesShown = 0;

 private:
  void pauseToggled() override { ++pausesShown; }
};

class Silence : public AudioSource {
 public:
  void render(int16_t* samples, size_t frames) override { std::fill(samples, samples + 2 * frames, 0); }
};

constexpr int64_t kSecond = 1'000'000'000;

// A run replayed up to 3 s, its music pulled up to 2 s of samples.
ClockPoint pointAtThreeSeconds(AudioSource& music) {
  return {.ticks = 3 * kTicksPerSecond,
          .retraces = 210,
          .source = &music,
          .format = {},
          .audioStartTicks = kTicksPerSecond,
          .samplesPulled = 2 * 44100};
}

// The device stops before the clock does and starts after it: a device
// that reads the clock on its own thread never sees it change.
TEST(LiveHost, PauseStopsTheDeviceBeforeTheClockAndStartsItAfter) {
  testWallNs = 5 * kSecond;
  TestHost host;
  testWallNs += kSecond;
  host.togglePause();
  ASSERT_TRUE(host.paused());
  testWallNs += 10 * kSecond;
  EXPECT_EQ(host.nowNs(), kSecond) << "the show time stands while paused";
  host.togglePause();
  ASSERT_FALSE(host.paused());
  testWallNs += kSecond;
  EXPECT_EQ(host.nowNs(), 2 * kSecond);
  ASSERT_EQ(host.device().pauses.size(), 2u);
  EXPECT_TRUE(host.device().pauses[0].paused);
  EXPECT_FALSE(host.device().pauses[0].clockPausedThen);
  EXPECT_FALSE(host.device().pauses[1].paused);
  EXPECT_FALSE(host.device().pauses[1].clockPausedThen);
  EXPECT_EQ(host.pausesShown, 2);
}

// A seek made while paused lands paused: the clock at the point's time,
// standing, and the device that took the music over paused with it.
TEST(LiveHost, AHandOverWhilePausedStaysPaused) {
  testWallNs = 0;
  TestHost host;
  host.togglePause();
  Silence music;
  testWallNs = 7 * kSecond;
  const size_t pausesBefore = host.device().pauses.size();
  host.continueFrom(pointAtThreeSeconds(music));
  testWallNs += kSecond;
  EXPECT_TRUE(host.paused());
  EXPECT_EQ(host.nowNs(), 3 * kSecond);
  EXPECT_EQ(host.retraceCount(), 210);
  EXPECT_EQ(host.audibleSampleAt(host.nowNs()), 2u * 44100) << "the device goes on from the point's sample";
  ASSERT_EQ(host.device().pauses.size(), pausesBefore + 1) << "the new device is paused";
  EXPECT_TRUE(host.device().pauses.back().paused);
}

// Where the device no longer opens, the run goes on silent and says so;
// the music keeps its time unheard, on the host's clock.
TEST(LiveHost, AHandOverWithoutADeviceGoesOnSilentOnTime) {
  testWallNs = 0;
  TestHost host;
  host.device().opens = false;
  Silence music;
  testing::internal::CaptureStderr();
  host.continueFrom(pointAtThreeSeconds(music));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "vantrel: the test's sound no longer opens; the show goes on silent\n");
  EXPECT_EQ(host.audibleSampleAt(host.nowNs()), 2u * 44100);
  testWallNs += kSecond;
  EXPECT_EQ(host.audibleSampleAt(host.nowNs()), 3u * 44100);
}

}  // namespace
}  // namespace vantrel
