// SPDX-License-Identifier: GPL-2.0-or-later
// What presenting a picture costs, part by part: the conversion through the
// DAC, the text rasteriser, the 1600x1200 frames of captures, the window's
// scaler, and a whole present into a real window.
#include <benchmark/benchmark.h>

#include "display/vga.h"
#include "host/picture/screen_renderer.h"
#include "host/picture/sharp_scaler.h"
#include "host/program_end.h"
#include "host/sdl/sdl_screen.h"

namespace vantrel {
namespace {

void BM_ConvertIndicesThroughDac(benchmark::State& state) {
  Vga vga;
  vga.setGraphicsMode();
  for (int i = 0; i < Vga::kShownBytes; ++i) vga.frameBuffer()[i] = uint8_t(i * 31 + i / 320);
  for (int i = 0; i < 256; ++i) vga.dac().setEntry(uint8_t(i), {uint8_t(i & 63), uint8_t(i >> 2), uint8_t(~i & 63)});
  RgbFrame out;
  for (auto _ : state) {
    renderScreen(vga.frame(), 0, out);
    benchmark::DoNotOptimize(out.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Vga::kShownBytes);
}
BENCHMARK(BM_ConvertIndicesThroughDac);

void BM_RasteriseTextScreen(benchmark::State& state) {
  Vga vga;
  for (int row = 0; row < TextScreen::kRows; ++row)
    for (int column = 0; column < TextScreen::kColumns; ++column)
      vga.text().setCell(column, row, {uint8_t(row * 80 + column), uint8_t(column * 3 + row)});
  RgbFrame out;
  int64_t retrace = 0;
  for (auto _ : state) {
    renderScreen(vga.frame(), retrace++, out);
    benchmark::DoNotOptimize(out.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RasteriseTextScreen);

void BM_ConvertTo1600x1200Blocks(benchmark::State& state) {
  Vga vga;
  vga.setGraphicsMode();
  for (int i = 0; i < Vga::kShownBytes; ++i) vga.frameBuffer()[i] = uint8_t(i * 31 + i / 320);
  RgbFrame out;
  for (auto _ : state) {
    renderAspectFrame(vga.frame(), 0, out);
    benchmark::DoNotOptimize(out.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertTo1600x1200Blocks);

// The live window's share: a graphics frame into the default window of a
// 1024x768 desktop (960x720) or of a 1280x1024 one (1280x960), where rows
// need blending at the seams, and into 1600x1200; then the picture beside
// the study view's panels at --scale 1 (853x640) and at --scale 5 on a
// 1920x1200 desktop (1464x1098), where columns blend at the seams too.
void BM_SharpScaleToWindow(benchmark::State& state) {
  RgbFrame picture{320, 200, std::vector<uint32_t>(64000)};
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::vector<uint32_t> window(static_cast<size_t>(width) * height);
  SharpScaler scaler;
  for (auto _ : state) {
    scaler.scale(picture, width, height, window.data(), width);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SharpScaleToWindow)
    ->Args({960, 720})
    ->Args({1280, 960})
    ->Args({1600, 1200})
    ->Args({853, 640})
    ->Args({1464, 1098});

// A whole present of the live window, as the host makes it for a picture
// that changed: the indices through the DAC, the scaling into the window's
// surface, and the hand-over to the display. Needs a display (xvfb-run).
void BM_PresentChangedFrameToWindow(benchmark::State& state) {
  Vga vga;
  vga.setGraphicsMode();
  for (int i = 0; i < Vga::kShownBytes; ++i) vga.frameBuffer()[i] = uint8_t(i * 31 + i / 320);
  for (int i = 0; i < 256; ++i) vga.dac().setEntry(uint8_t(i), {uint8_t(i & 63), uint8_t(i >> 2), uint8_t(~i & 63)});
  try {
    SdlScreen screen(false, static_cast<int>(state.range(0)));
    RgbFrame picture;
    for (auto _ : state) {
      renderScreen(vga.frame(), 0, picture);
      screen.present(picture);
    }
  } catch (const ProgramEnd& end) {
    state.SkipWithError(end.report.c_str());
  }
}
// One window per program run: the default size on a 1280x1024 desktop, 960x720.
BENCHMARK(BM_PresentChangedFrameToWindow)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
