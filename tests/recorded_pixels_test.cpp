// SPDX-License-Identifier: GPL-2.0-or-later
// How close the lossy recordings stay to the pixels the port drew, by
// pixel SSIM: each decoded frame reduced by area to 320x200, one sample
// per pixel of the picture, against those pixels, both as YUV 4:4:4 BT.601
// in limited range. The pictures are hard on purpose: single-pixel dots
// of many colours on bands of blue and olive, in new places every frame,
// as the show's later scenes draw them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "display/vga.h"
#include "host/capture/recording_settings.h"
#include "host/capture/video_recorder.h"
#include "host/picture/rgb_frame.h"
#include "host/picture/screen_renderer.h"
#include "host/program_end.h"
#include "support/case_names.h"
#include "support/command_output.h"
#include "support/test_scratch.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 60;

uint32_t mixed(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  return x ^ x >> 16;
}

// Bands of 8 rows, blue and olive, with a dot on about one pixel in four
// in one of 13 colours (greys among them), the dots in new places every
// frame.
void drawDots(Vga& vga, int frame) {
  uint8_t* pixels = vga.frameBuffer();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint32_t h = mixed(static_cast<uint32_t>((frame * 200 + y) * 320 + x));
      pixels[y * 320 + x] = h % 4 == 0 ? static_cast<uint8_t>(3 + h / 4 % 13) : y / 8 % 2 == 1 ? 2 : 1;
    }
}

void setDotColours(Vga& vga) {
  vga.dac().setEntry(1, {8, 12, 48});
  vga.dac().setEntry(2, {36, 36, 8});
  const Dac::Entry dots[13] = {{63, 63, 63}, {40, 40, 40}, {24, 24, 24}, {63, 0, 0},  {0, 63, 0},
                               {0, 0, 63},   {63, 63, 0},  {0, 63, 63},  {63, 0, 63}, {48, 24, 0},
                               {20, 40, 60}, {60, 30, 40}, {10, 50, 20}};
  for (uint8_t i = 0; i < 13; ++i) vga.dac().setEntry(static_cast<uint8_t>(3 + i), dots[i]);
}

// Records the moving dots at a quality (its own size and rate), and
// keeps the pixels drawn, as 24-bit RGB, beside the video.
void recordDots(const RecordingSettings& settings, const fs::path& video, const fs::path& pixels) {
  Vga vga;
  vga.setGraphicsMode();
  setDotColours(vga);
  std::ofstream raw(pixels, std::ios::binary);
  RgbFrame picture;
  VideoRecorder recorder(video, settings);
  for (int k = 0; k < kFrames; ++k) {
    drawDots(vga, k);
    recorder.frame(k, vga.frame());
    renderScreen(vga.frame(), k, picture);
    for (uint32_t p : picture.pixels) {
      const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
      raw.write(rgb, 3);
    }
  }
  recorder.finish();
}

// ffmpeg's ssim "All" over every frame, the frames paired by their place
// in the stream; -1 when it says nothing.
double pixelSsim(const fs::path& video, const fs::path& pixels) {
  const std::string report = testing::commandOutput(
      "ffmpeg -hide_banner -nostats -i '" + video.string() + "' -f rawvideo -pix_fmt rgb24 -s 320x200 -i '" +
      pixels.string() +
      "' -lavfi "
      "'[0:v]settb=1/100,setpts=N,setsar=1,scale=320:200:flags=area+accurate_rnd+full_chroma_int,format=yuv444p[video];"
      "[1:v]settb=1/100,setpts=N,scale=out_color_matrix=bt601:out_range=tv:flags=accurate_rnd,format=yuv444p[drawn];"
      "[video][drawn]ssim' -f null - 2>&1");
  const size_t all = report.find("All:");
  return all == std::string::npos ? -1 : std::stod(report.substr(all + 4));
}

struct FloorCase {
  const char* name;
  RecordQuality quality;
  double floor;
};

using testing::PrintTo;

class EveryLossyQuality : public ::testing::TestWithParam<FloorCase> {};

// Each lossy quality at its own size and rate keeps the dots above its
// floor; the floors sit above what the previous sizes and settings kept.
TEST_P(EveryLossyQuality, KeepsMovingSinglePixelDotsAboveItsFloor) {
  const FloorCase& c = GetParam();
  const fs::path dir = testing::freshDirForThisTest("recorded_pixels");
  const RecordingSettings settings{c.quality, defaultSizeOf(c.quality), defaultFrameRateOf(c.quality)};
  try {
    recordDots(settings, dir / "dots.mp4", dir / "dots.rgb");
  } catch (const ProgramEnd& end) {
    FAIL() << end.report;
  }
  EXPECT_GE(pixelSsim(dir / "dots.mp4", dir / "dots.rgb"), c.floor);
}

// Square 1600x1200 at crf 21 kept 0.986 of these dots, square 1440x1080
// at crf 31 0.881, and AV1 at 1440x1080 0.912.
const FloorCase kFloors[] = {
    {"High", RecordQuality::High, 0.993},
    {"Share", RecordQuality::Share, 0.95},
    {"Web", RecordQuality::Web, 0.95},
};

INSTANTIATE_TEST_SUITE_P(Recordings, EveryLossyQuality, ::testing::ValuesIn(kFloors),
                         [](const ::testing::TestParamInfo<FloorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
