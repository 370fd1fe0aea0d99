// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace vantrel {
namespace {

// Counts the frames pulled from it; never silent.
class CountingSource : public AudioSource {
 public:
  void render(int16_t* samples, size_t frames) override {
    for (size_t i = 0; i < frames * 2; ++i) samples[i] = 12000;
    pulled += frames;
  }
  std::atomic<uint64_t> pulled = 0;
};

// On SDL's dummy audio driver, which pulls at the pace of real time.
TEST(SdlAudioOutput, ReleasedTakesTheSourcesLastMillisecondsAndNeverPullsAgain) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudioOutput output([] { return std::chrono::steady_clock::now().time_since_epoch().count(); });
  auto source = std::make_unique<CountingSource>();
  ASSERT_TRUE(output.open({44100, 2, true}, *source));
  for (int wait = 0; wait < 2000 && source->pulled == 0; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(source->pulled, 0u) << "the device never pulled";
  const uint64_t beforeRelease = source->pulled;
  output.release();
  EXPECT_EQ(source->pulled - beforeRelease, 441u);  // 10 ms, taken at once
  // The source may go away now: the device plays on without it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(source->pulled - beforeRelease, 441u);
  EXPECT_TRUE(output.isOpen());
  output.close();
  EXPECT_FALSE(output.isOpen());
}

}  // namespace
}  // namespace vantrel
