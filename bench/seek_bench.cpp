// SPDX-License-Identifier: GPL-2.0-or-later
// How long a seek takes to show its picture: from the key to the first
// retrace presented at the target, the show replayed from its start on the
// virtual clock with the music mixed as heard (sound output 1), exactly as
// the window seeks. The runner already keeps the song's check and where the
// phases begin, as after the first seek of a window (that one also plays
// the show once unmixed to learn them). The worst case is the last phase;
// the first phase of scene 3 is the middle of the show. The limit is 200 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "host/headless/headless_host.h"
#include "program/show_runner.h"

namespace vantrel {
namespace {

struct Shown {};

// Stands for the window: the first retrace it is handed ends the seek.
class FirstPicture : public CaptureSink {
 public:
  void frame(int64_t, const Frame&) override { throw Shown{}; }
  void audio(const int16_t*, size_t, int) override {}
};

void seekTo(benchmark::State& state, int scene, int phase) {
  HeadlessHost live;
  FirstPicture window;
  live.addSink(&window);
  ShowRunner runner(
      live, [] { return DataFiles(VANTREL_DATA_DIR); }, false);
  SeekTarget target;
  target.scene = scene;
  target.phase = phase;
  const auto noWatcher = [](Host&, AssembledShow&) -> PhaseWatcher* { return nullptr; };
  // The first run proves the song, as the window's run from the start has.
  try {
    runner.play(target, "", '1', noWatcher);
  } catch (const Shown&) {
  }
  for (auto _ : state) {
    try {
      runner.play(target, "", '1', noWatcher);
    } catch (const Shown&) {
    }
  }
}

void BM_SeekToLastPhase(benchmark::State& state) { seekTo(state, 5, 12); }
BENCHMARK(BM_SeekToLastPhase)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

void BM_SeekToScene3(benchmark::State& state) { seekTo(state, 3, 1); }
BENCHMARK(BM_SeekToScene3)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vantrel
