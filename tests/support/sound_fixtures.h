// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the sound tests share: a data directory of their own, a headless host
// that shows what was asked of the sound device, a small driver pack and a
// small song.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/gdm_writer.h"
#include "display/text_screen.h"
#include "host/headless/headless_host.h"
#include "host/program_end.h"
#include "sound/driver_image.h"
#include "support/tone_sample.h"

namespace vantrel {

inline void PrintTo(const ProgramEnd& end, std::ostream* out) {
  *out << "ProgramEnd{" << end.status << ", \"" << end.report << "\"}";
}

}  // namespace vantrel

namespace vantrel::testing {

// A fresh directory per test, removed afterwards. Its name is known from
// construction on, so members of a derived fixture can be built on it.
class SoundDataDir : public ::testing::Test {
 protected:
  SoundDataDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir = std::filesystem::path(VANTREL_TEST_TMP) / "sound" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path dir;
};

// The headless host, telling which outputs were asked for and whether one
// is open now; it can also refuse to open any.
class DeviceWatchingHost : public HeadlessHost {
 public:
  bool startAudio(const AudioFormat& format, AudioSource& source) override {
    if (refuse) return false;
    opened.push_back(format);
    open = true;
    return HeadlessHost::startAudio(format, source);
  }
  void stopAudio() override {
    open = false;
    HeadlessHost::stopAudio();
  }

  bool refuse = false;
  bool open = false;
  std::vector<AudioFormat> opened;
};

// Driver images unlike the standard ones, so a test sees which was read.
inline std::array<DriverImage, 6> fixtureImages() {
  return {{
      {OutputKind::Live, 44100, 2, Interpolation::Linear, 50, "one"},
      {OutputKind::Live, 32000, 2, Interpolation::None, 100, "two"},
      {OutputKind::Live, 22050, 1, Interpolation::Spline, 0, "three"},
      {OutputKind::Silent, 44100, 2, Interpolation::None, 100, "four"},
      {OutputKind::Live, 48000, 2, Interpolation::Spline, 70, "five"},
      {OutputKind::Live, 11025, 1, Interpolation::None, 0, "six"},
  }};
}

inline std::vector<uint8_t> fixturePack() {
  std::vector<uint8_t> pack(kDriverPackSize, 0);
  const auto images = fixtureImages();
  for (size_t key = 0; key < images.size(); ++key) {
    const std::vector<uint8_t> image = encodeDriverImage(images[key]);
    std::copy(image.begin(), image.end(), pack.begin() + kDriverOffsetForKey[key]);
  }
  return pack;
}

// A song of `channels` channels at 125 BPM (882 samples a tick at 44.1 kHz)
// over three patterns: speed changes, a pattern break into the middle of
// the next order, and every channel playing.
inline data::GdmSong fixtureSong(int channels) {
  data::GdmSong song;
  song.title = "sound fixture";
  song.channels = channels;
  song.speed = 2;
  song.bpm = 125;
  song.samples = {toneSample()};
  song.patterns.resize(3);
  for (int p = 0; p < 3; ++p)
    for (int row = 0; row < data::kGdmRows; row += 2)
      for (int channel = 0; channel < channels; ++channel)
        if ((row / 2 + channel + p) % 3 == 0)
          song.patterns[p].cells[row][channel] = {static_cast<uint8_t>(0x41 + (row + channel) % 12), 1, {}};
  song.patterns[0].cells[16][0].effects = {{0x0F, 3}};
  song.patterns[1].cells[40][0].effects = {{0x0D, 7}};
  song.patterns[2].cells[0][0].effects = {{0x0F, 1}};
  song.patterns[2].cells[32][0].effects = {{0x0F, 2}};
  song.orders = {0, 1, 2, 1, 0};
  return song;
}

inline constexpr int kFixtureSamplesPerTick = 882;

// Row `row` of the text screen, without its trailing blanks.
inline std::string textRow(const TextScreen& text, int row) {
  std::string line;
  for (int column = 0; column < TextScreen::kColumns; ++column)
    line += static_cast<char>(text.cell(column, row).character);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// Every row of the text screen, so a failure shows all that is on it.
inline std::vector<std::string> textRows(const TextScreen& text) {
  std::vector<std::string> rows;
  for (int row = 0; row < TextScreen::kRows; ++row) rows.push_back(textRow(text, row));
  return rows;
}

}  // namespace vantrel::testing
