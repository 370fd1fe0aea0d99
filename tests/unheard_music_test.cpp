// SPDX-License-Identifier: GPL-2.0-or-later
// Music that nothing hears is mixed the cheap way, and its timeline must
// not notice: every row starts at the same sample as when it is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sound/xmp_engine.h"
#include "support/song_start.h"
#include "support/sound_fixtures.h"

namespace vantrel {
namespace {

// Pulls the music one sample at a time, so the first sample of every row
// is seen exactly.
class SampleStepHost : public Host {
 public:
  explicit SampleStepHost(bool heard) : heard_(heard) {}

  void waitRetrace(const Frame&, KeySink&) override {}
  void idle(const Frame&, KeySink&) override {}
  void pumpEvents(KeySink&) override {}
  bool startAudio(const AudioFormat& format, AudioSource& source) override {
    source_ = &source;
    channels_ = format.channels;
    pulled_ = 0;
    return true;
  }
  void stopAudio() override { source_ = nullptr; }
  uint64_t audibleSampleAt(int64_t) const override { return pulled_; }
  bool audioHeard() const override { return heard_; }
  int64_t retraceCount() const override { return 0; }
  int64_t nowNs() const override { return 0; }

  // The loudest sample of the frame pulled.
  int pullOne() {
    int16_t frame[2] = {};
    source_->render(frame, 1);
    ++pulled_;
    return std::max(std::abs(int{frame[0]}), channels_ == 2 ? std::abs(int{frame[1]}) : 0);
  }

 private:
  bool heard_;
  AudioSource* source_ = nullptr;
  int channels_ = 2;
  uint64_t pulled_ = 0;
};

struct RowStart {
  uint64_t sample;
  uint8_t order, row;
  bool operator==(const RowStart&) const = default;
};

struct Listening {
  std::vector<RowStart> rows;
  int peak = 0;
};

class UnheardMusicTest : public testing::SoundDataDir, public ::testing::WithParamInterface<int> {
 protected:
  // The song as the show is told it, with driver image `key`, over twice
  // the song's length, so it also wraps round once.
  Listening listen(bool heard) {
    SampleStepHost host(heard);
    DataFiles files(dir);
    XmpEngine engine(host, files);
    const int key = GetParam();
    const testing::SongRead read = testing::readSong(engine, files, key);
    EXPECT_EQ(read.driverStatus, 0);
    EXPECT_EQ(read.moduleFlags, 0);
    EXPECT_EQ(testing::startSong(engine), 0);
    engine.setSongVolume(63);

    const uint64_t samples = 2 * kSongSeconds * testing::fixtureImages()[key - 1].sampleRate;
    Listening heardAs;
    for (uint64_t n = 0; n < samples; ++n) {
      heardAs.peak = std::max(heardAs.peak, host.pullOne());
      const RowStart now{host.audibleSample(), engine.songOrder(255, 0), engine.songRow(0)};
      if (heardAs.rows.empty() || heardAs.rows.back().order != now.order || heardAs.rows.back().row != now.row)
        heardAs.rows.push_back(now);
    }
    return heardAs;
  }

  // The fixture song plays for a little under 13 s at any rate.
  static constexpr uint64_t kSongSeconds = 13;
};

TEST_P(UnheardMusicTest, StartsEveryRowAtTheSameSampleAsHeardMusic) {
  write("Vantrel.002", testing::fixturePack());
  write("Vantrel.003", data::writeGdm(testing::fixtureSong(4)));
  const Listening heard = listen(true);
  const Listening unheard = listen(false);

  // The two runs really were mixed differently.
  EXPECT_GT(heard.peak, 1000);
  EXPECT_EQ(unheard.peak, 0);

  // The song ran to its end and began again.
  const auto wrap = std::adjacent_find(heard.rows.begin(), heard.rows.end(), [](const RowStart& a, const RowStart& b) {
    return a.order == 4 && a.row == 63 && b.order == 0 && b.row == 0;
  });
  ASSERT_NE(wrap, heard.rows.end());
  ASSERT_EQ(unheard.rows.size(), heard.rows.size());
  for (size_t i = 0; i < heard.rows.size(); ++i)
    ASSERT_EQ(unheard.rows[i], heard.rows[i])
        << "row start " << i << " (order " << int{heard.rows[i].order} << ", row " << int{heard.rows[i].row} << ")";
}

// Outputs of different rates, channel counts and interpolations.
INSTANTIATE_TEST_SUITE_P(Outputs, UnheardMusicTest, ::testing::Values(1, 3, 5),
                         [](const auto& info) { return "Key" + std::to_string(info.param); });

}  // namespace
}  // namespace vantrel
