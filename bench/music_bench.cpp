// SPDX-License-Identifier: GPL-2.0-or-later
// The default song, a minute of it, played through the whole engine (tick
// rendering, the position map, the headless host's lockstep pull, one
// position query per retrace) on the path each kind of run takes:
//   heard   - a recording or the window: the output's own interpolation
//   unheard - --headless without capture: muted, nearest interpolation
// for the first three outputs. "x_real_time" is seconds of music per second
// of wall time, on one core, the module check before it left out.
#include <benchmark/benchmark.h>

#include <chrono>

#include "display/data_files.h"
#include "display/keyboard.h"
#include "display/vga.h"
#include "host/headless/headless_host.h"
#include "show/data_file_names.h"
#include "show/sound_setup.h"
#include "sound/driver_image.h"
#include "sound/xmp_engine.h"

namespace vantrel {
namespace {

constexpr uint64_t kOneMinute = 60 * 44100;

void BM_OneMinuteOfTheSong(benchmark::State& state) {
  const auto key = static_cast<size_t>(state.range(0));
  const bool heard = state.range(1) != 0;
  Vga vga;
  Keyboard keyboard;
  for (auto _ : state) {
    HeadlessHost host;
    host.setAudioHeard(heard);
    DataFiles files(VANTREL_DATA_DIR);
    XmpEngine engine(host, files);
    if (engine.loadDeviceDriver(kDriverPack, kDriverOffsetForKey[key - 1], 44, 4096, -1, 255, 255) != 0) {
      state.SkipWithError("driver did not load");
      return;
    }
    uint16_t flags = 0;
    ModuleHeader header{};
    engine.readModule(files.openHandle(kModuleFile), 0, flags, header);
    if (flags != 0) {
      state.SkipWithError("module did not load");
      return;
    }
    engine.openSoundOutput(static_cast<uint8_t>(channelCount(header)), 1);
    engine.beginSong();
    engine.setSongVolume(63);
    // Timed from here: the module check's song check before it is song_check_bench's.
    const auto start = std::chrono::steady_clock::now();
    // As the show does: one position query per frame.
    while (host.audibleSample() < kOneMinute) {
      host.waitRetrace(vga.frame(), keyboard);
      benchmark::DoNotOptimize(engine.songOrder(255, host.nowNs()));
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetLabel(std::string(heard ? "heard, " : "unheard, ") + standardDriverImages()[key - 1].name);
  state.counters["x_real_time"] =
      benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneMinuteOfTheSong)->ArgsProduct({{1, 2, 3}, {1, 0}})->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace vantrel
