// SPDX-License-Identifier: GPL-2.0-or-later
// What the study view adds to each retrace of the window: filling the
// snapshot (the engine asked what is heard, the pattern rows written as
// text, the phase list) and drawing the three panels into their canvas,
// for a picture of scene 3 with the pointer on the palette. The goal is at
// most 1 ms per retrace.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/headless/headless_host.h"
#include "host/picture/study_panels.h"
#include "host/program_end.h"
#include "program/assembled_show.h"

namespace vantrel {
namespace {

// Stops the show at a retrace, keeping its picture.
class StopAt : public CaptureSink {
 public:
  struct Reached {};
  explicit StopAt(int64_t retrace) : retrace_(retrace) {}
  void frame(int64_t retrace, const Frame& picture) override {
    if (retrace < retrace_) return;
    indices.assign(picture.indices.begin(), picture.indices.end());
    dac.assign(picture.dac.begin(), picture.dac.end());
    throw Reached{};
  }
  void audio(const int16_t*, size_t, int) override {}
  std::vector<uint8_t> indices;
  std::vector<DacEntry> dac;

 private:
  int64_t retrace_;
};

void BM_StudyViewPerRetrace(benchmark::State& state) {
  // Scene 3, phase 5: twelve channels playing, fifteen phases listed.
  constexpr int64_t kScene3Retrace = 8900;
  HeadlessHost host;
  AssembledShow session(host, DataFiles(VANTREL_DATA_DIR), false);
  StopAt stop(kScene3Retrace);
  host.addSink(&stop);
  session.pc.keyboard().pushCharacter('1');
  try {
    session.play();
  } catch (const StopAt::Reached&) {
  } catch (const ProgramEnd&) {
    state.SkipWithError("the show ended before scene 3");
    return;
  }
  Frame picture;
  picture.mode = FrameMode::Graphics;
  picture.indices = stop.indices;
  picture.dac = stop.dac;
  const SwatchArea swatch = swatchArea(100);
  const StudyPointer pointer{CanvasPoint{swatch.x, swatch.y}, CanvasPoint{160, 100}};
  StudySnapshot snapshot;
  RgbFrame canvas;
  for (auto _ : state) {
    session.study.fill(snapshot);
    drawStudyPanels(snapshot, picture, pointer, canvas);
    benchmark::DoNotOptimize(canvas.pixels.data());
    benchmark::ClobberMemory();
  }
  if (!snapshot.songKnown || snapshot.phases.empty()) state.SkipWithError("the snapshot is empty");
}
BENCHMARK(BM_StudyViewPerRetrace)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
