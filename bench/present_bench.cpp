#include <benchmark/benchmark.h>

#include "display/screen_renderer.h"
#include "display/vga.h"

namespace vantrel {
namespace {

void BM_RenderGraphicsFrame(benchmark::State& state) {
  Vga vga;
  vga.setGraphicsMode();
  for (int i = 0; i < Vga::kShownBytes; ++i) vga.frameBuffer()[i] = uint8_t(i * 31 + i / 320);
  for (int i = 0; i < 256; ++i) vga.dac().setEntry(uint8_t(i), {uint8_t(i & 63), uint8_t(i >> 2), uint8_t(~i & 63)});
  RgbFrame out;
  for (auto _ : state) {
    renderScreen(vga, 0, out);
    benchmark::DoNotOptimize(out.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Vga::kShownBytes);
}
BENCHMARK(BM_RenderGraphicsFrame);

void BM_RenderTextFrame(benchmark::State& state) {
  Vga vga;
  for (int row = 0; row < TextScreen::kRows; ++row)
    for (int column = 0; column < TextScreen::kColumns; ++column)
      vga.text().setCell(column, row, {uint8_t(row * 80 + column), uint8_t(column * 3 + row)});
  RgbFrame out;
  int64_t retrace = 0;
  for (auto _ : state) {
    renderScreen(vga, retrace++, out);
    benchmark::DoNotOptimize(out.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderTextFrame);

void BM_RenderAspectGraphicsFrame(benchmark::State& state) {
  Vga vga;
  vga.setGraphicsMode();
  for (int i = 0; i < Vga::kShownBytes; ++i) vga.frameBuffer()[i] = uint8_t(i * 31 + i / 320);
  RgbFrame out;
  for (auto _ : state) {
    renderAspectFrame(vga, 0, out);
    benchmark::DoNotOptimize(out.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderAspectGraphicsFrame);

}  // namespace
}  // namespace vantrel
