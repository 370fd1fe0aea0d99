// SPDX-License-Identifier: GPL-2.0-or-later
// What the song check of the show's own module costs: the child process,
// the load and the song once through and on past its end, muted and with
// the nearest interpolation, in the format of each standard output
// (BM_DryRun). The set-up waits only for the load, since the check plays
// on ahead of the player: BM_SetUpAfterFade is what it waits, begun when
// the device is chosen (before the menu's 64-retrace fade) or at the set-up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "data/driver_pack.h"
#include "display/data_files.h"
#include "host/headless/headless_host.h"
#include "host/host.h"
#include "sound/driver_image.h"
#include "sound/song_check.h"
#include "sound/xmp_engine.h"

namespace vantrel {
namespace {

std::vector<uint8_t> showModule() {
  std::ifstream in(std::filesystem::path(VANTREL_DATA_DIR) / "Vantrel.003", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_DryRun(benchmark::State& state) {
  static const std::vector<uint8_t> module = showModule();
  static const std::vector<uint8_t> pack = data::buildDriverPack();
  const auto key = static_cast<size_t>(state.range(0));
  const DecodedDriverImage image = decodeDriverImage(std::span<const uint8_t>(pack).subspan(kDriverOffsetForKey[key]));
  const CheckFormat format{image.image.sampleRate, image.image.channels == 1};
  for (auto _ : state) {
    const SongCheckResult dry = checkSong(module, format);
    if (!dry.sound) state.SkipWithError(dry.failure.c_str());
    benchmark::DoNotOptimize(dry.ticks);
  }
  state.SetLabel(image.image.name);
}
BENCHMARK(BM_DryRun)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The engine's readModule after prepareSong and the fade's wall time, for
// the best standard output (heard): what the set-up itself waits.
void BM_SetUpAfterFade(benchmark::State& state) {
  HeadlessHost host;  // says the sound is heard, as a window does
  DataFiles files(VANTREL_DATA_DIR);
  const auto key = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    XmpEngine engine(host, files);
    if (state.range(1)) engine.prepareSong("Vantrel.002", kDriverOffsetForKey[key], "Vantrel.003");
    std::this_thread::sleep_for(std::chrono::nanoseconds(retraceStartNs(64)));
    const auto start = std::chrono::steady_clock::now();
    if (engine.loadDeviceDriver("Vantrel.002", kDriverOffsetForKey[key], 44, 4096, -1, 255, 255) != 0)
      state.SkipWithError("no driver");
    uint16_t flags = 0;
    ModuleHeader header{};
    engine.readModule(files.openHandle("Vantrel.003"), 0, flags, header);
    files.closeAll();
    if (flags != 0) state.SkipWithError("module refused");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetLabel(state.range(1) ? "begun when the key was read" : "begun at the set-up");
}
BENCHMARK(BM_SetUpAfterFade)->ArgsProduct({{0}, {0, 1}})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace vantrel
