// SPDX-License-Identifier: GPL-2.0-or-later
// The window's volume: its steps and mute, and that it scales what the
// sound device plays and never what the music engine renders.
#include "host/sdl/device_volume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "host/sdl/sdl_audio_output.h"
#include "support/test_scratch.h"

namespace vantrel {
namespace {

TEST(DeviceVolume, StepsByTenWithinZeroToHundred) {
  struct Case {
    int start;
    int steps;
    int percent;
  };
  const Case cases[] = {{100, -1, 90}, {100, 1, 100}, {0, -1, 0},   {50, 3, 80},
                        {40, -4, 0},   {95, 1, 100},  {130, 0, 100}};
  for (const Case& c : cases) {
    DeviceVolume volume(c.start);
    volume.step(c.steps);
    EXPECT_EQ(volume.percent(), c.percent) << c.start << " by " << c.steps;
    EXPECT_EQ(volume.gainPercent(), c.percent);
  }
}

TEST(DeviceVolume, MuteKeepsTheLevelAndUnmuteRestoresItExactly) {
  DeviceVolume volume(70);
  volume.toggleMute();
  EXPECT_TRUE(volume.muted());
  EXPECT_EQ(volume.gainPercent(), 0);
  EXPECT_EQ(volume.text(), "muted (volume 70%)");
  volume.toggleMute();
  EXPECT_EQ(volume.gainPercent(), 70);
  EXPECT_EQ(volume.text(), "volume 70%");
  // A step while muted unmutes, from the kept level.
  volume.toggleMute();
  volume.step(1);
  EXPECT_FALSE(volume.muted());
  EXPECT_EQ(volume.gainPercent(), 80);
}

TEST(DeviceVolume, ScalesSamplesTowardZeroAndLeavesFullAsItIs) {
  std::vector<int16_t> samples = {32767, -32768, 1, -1, 999, 0};
  std::vector<int16_t> full = samples;
  scaleSamples(full.data(), full.size(), 100);
  EXPECT_EQ(full, samples);
  std::vector<int16_t> half = samples;
  scaleSamples(half.data(), half.size(), 50);
  EXPECT_EQ(half, (std::vector<int16_t>{16383, -16384, 0, 0, 499, 0}));
  std::vector<int16_t> silent = samples;
  scaleSamples(silent.data(), silent.size(), 0);
  EXPECT_EQ(silent, std::vector<int16_t>(samples.size(), 0));
}

// Stands in for the music engine: a pattern of its own, every sample kept.
class RecordingSource : public AudioSource {
 public:
  void render(int16_t* samples, size_t frames) override {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < frames * 2; ++i, ++next_) {
      samples[i] = static_cast<int16_t>(next_ * 7919 % 60001 - 30000);
      rendered.push_back(samples[i]);
    }
  }
  std::vector<int16_t> taken() {
    std::lock_guard lock(mutex_);
    return rendered;
  }

 private:
  std::mutex mutex_;
  int64_t next_ = 0;
  std::vector<int16_t> rendered;
};

// What the device played, through SDL's disk driver, which writes the
// samples it is handed to a file: a few callbacks' worth at `gainPercent`.
struct Played {
  std::vector<int16_t> device, engine;
};
Played playAt(int gainPercent, const std::filesystem::path& file) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  Played played;
  RecordingSource source;
  {
    SdlAudioOutput output([] { return std::chrono::steady_clock::now().time_since_epoch().count(); });
    output.setGainPercent(gainPercent);
    if (!output.open({44100, 2, true}, source)) {
      ADD_FAILURE() << "SDL's disk audio driver does not open: " << SDL_GetError();
      return played;
    }
    for (int wait = 0; wait < 5000 && source.taken().size() < 8192; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    output.close();
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  played.device.resize(bytes.size() / 2);
  std::memcpy(played.device.data(), bytes.data(), played.device.size() * 2);
  played.engine = source.taken();
  return played;
}

TEST(DeviceVolume, TheDeviceScalesAndTheEngineDoesNot) {
  const auto dir = testing::freshDir("device_volume", "disk");
  // The window's keys in turn: five steps down, mute, unmute, two down.
  DeviceVolume volume;
  const std::function<void()> keys[] = {[] {}, [&] { volume.step(-5); }, [&] { volume.toggleMute(); },
                                        [&] { volume.toggleMute(); }, [&] { volume.step(-2); }};
  const int expectedGains[] = {100, 50, 0, 50, 30};
  for (size_t k = 0; k < std::size(keys); ++k) {
    keys[k]();
    const int gain = expectedGains[k];
    ASSERT_EQ(volume.gainPercent(), gain);
    const Played played = playAt(volume.gainPercent(), dir / ("key-" + std::to_string(k) + ".raw"));
    ASSERT_GT(played.device.size(), 1000u) << gain;
    // The source's samples are its own pattern, whatever the level.
    for (size_t i = 0; i < played.engine.size(); ++i)
      ASSERT_EQ(played.engine[i], static_cast<int16_t>(static_cast<int64_t>(i) * 7919 % 60001 - 30000)) << i;
    // Until the device is unpaused the driver writes silence of its own, as
    // much as its thread gets round to. The source's first sample is not
    // zero, so at any level above zero the source begins at the first sound.
    const auto sound = std::find_if(played.device.begin(), played.device.end(), [](int16_t s) { return s != 0; });
    ASSERT_EQ(sound == played.device.end(), gain == 0) << gain;
    const std::vector<int16_t> heard(sound, played.device.end());
    ASSERT_GE(played.engine.size(), heard.size()) << gain;
    for (size_t i = 0; i < heard.size(); ++i)
      ASSERT_EQ(heard[i], static_cast<int16_t>(played.engine[i] * gain / 100)) << gain << "% at " << i;
  }
}

}  // namespace
}  // namespace vantrel
