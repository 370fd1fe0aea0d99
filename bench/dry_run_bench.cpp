// SPDX-License-Identifier: GPL-2.0-or-later
// What the dry run of the show's own module costs before the song starts:
// the child process, the load and the whole song twice round, with the
// settings of each standard output (heard, as in a window or a recording)
// and muted (a headless run). The set-up budget for it is 0.5 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/driver_pack.h"
#include "sound/driver_image.h"
#include "sound/dry_run.h"
#include "sound/xmp_engine.h"

namespace vantrel {
namespace {

std::vector<uint8_t> showModule() {
  std::ifstream in(std::filesystem::path(VANTREL_DATA_DIR) / "Vantrel.003", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PlayerSettings settingsOf(const DriverImage& image, bool muted) {
  PlayerSettings settings;
  settings.sampleRate = image.sampleRate;
  settings.mono = image.channels == 1;
  settings.separation = image.separation;
  settings.muted = muted;
  const int interpolation[] = {XMP_INTERP_NEAREST, XMP_INTERP_LINEAR, XMP_INTERP_SPLINE};
  settings.interpolation = muted ? XMP_INTERP_NEAREST : interpolation[static_cast<int>(image.interpolation)];
  return settings;
}

void BM_DryRun(benchmark::State& state) {
  static const std::vector<uint8_t> module = showModule();
  static const std::vector<uint8_t> pack = data::buildDriverPack();
  const auto key = static_cast<size_t>(state.range(0));
  const DecodedDriverImage image =
      decodeDriverImage(std::span<const uint8_t>(pack).subspan(kDriverOffsetForKey[key]));
  const PlayerSettings settings = settingsOf(image.image, state.range(1) != 0);
  for (auto _ : state) {
    const DryRun dry = dryRunModule(module, settings);
    if (!dry.sound) state.SkipWithError(dry.failure.c_str());
    benchmark::DoNotOptimize(dry.ticks);
  }
  state.SetLabel(image.image.name + (state.range(1) ? ", muted" : ", heard"));
}
BENCHMARK(BM_DryRun)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0}})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace vantrel
