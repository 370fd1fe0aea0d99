// SPDX-License-Identifier: GPL-2.0-or-later
// What the study view adds to each retrace of the window, over ten
// seconds of scene 3 (twelve channels playing, fifteen phases listed, the
// palette turning every retrace), each iteration the next retrace:
// - filling the snapshot (the engine asked what is heard, the pattern rows
//   written as text, the phase list);
// - the kept canvas, as the window keeps it: the parts whose inputs
//   changed drawn again and only those areas copied into a window surface
//   beside the picture (a 1920x1200 window showing the show's panel and
//   the palette, as at --scale 5 on a 1920x1200 desktop);
// - the same drawn whole and copied whole at every retrace, as the window
//   did before it kept its canvas.
// The goal is at most 1 ms per retrace for the first two together.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/picture/study_panels.h"
#include "host/program_end.h"
#include "host/sdl/side_panel.h"
#include "host/sdl/study_canvas.h"
#include "program/assembled_show.h"

namespace vantrel {
namespace {

constexpr int64_t kFirstRetrace = 8900;  // scene 3, phase 5
constexpr int kRetraces = 700;

struct Retrace {
  StudySnapshot snapshot;
  std::vector<uint8_t> indices;
  std::vector<DacEntry> dac;
  Frame frame() const { return graphicsFrame(indices, dac); }
};

// Keeps what the study view is given at each retrace of a stretch, then
// stops the show.
class KeepStretch : public CaptureSink {
 public:
  struct Done {};
  explicit KeepStretch(AssembledShow& session) : session_(session) {}
  void frame(int64_t retrace, const Frame& picture) override {
    if (retrace < kFirstRetrace) return;
    Retrace& kept = retraces.emplace_back();
    session_.study.fill(kept.snapshot);
    kept.indices.assign(picture.indices.begin(), picture.indices.end());
    kept.dac.assign(picture.dac.begin(), picture.dac.end());
    if (retraces.size() == kRetraces) throw Done{};
  }
  void audio(const int16_t*, size_t, int) override {}
  std::vector<Retrace> retraces;

 private:
  AssembledShow& session_;
};

// The show played headless up to the stretch, and stopped at its end: the
// session stands for the snapshot's filling.
struct Stretch {
  HeadlessHost host;
  AssembledShow session{host, DataFiles(VANTREL_DATA_DIR), false};
  KeepStretch keep{session};
  bool reached = false;
  Stretch() {
    host.addSink(&keep);
    session.pc.keyboard().pushCharacter('1');
    try {
      session.play();
    } catch (const KeepStretch::Done&) {
      reached = true;
    } catch (const ProgramEnd&) {
    }
  }
};

Stretch& stretch() {
  static Stretch s;
  return s;
}

// The surface of a 1920x1200 window whose panel shows its compact part.
struct WindowPixels {
  static constexpr int kWidth = 1920, kHeight = 1200, kCompactLeft = kShowColumn * 8;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  PanelPart part = panelPartFor(kWidth, kStudyCanvasWidth, kCompactLeft);
  int left = kWidth - part.width;
  ~WindowPixels() { SDL_FreeSurface(surface); }
};

void BM_StudySnapshotFill(benchmark::State& state) {
  Stretch& s = stretch();
  if (!s.reached) return state.SkipWithError("the show ended before the stretch");
  StudySnapshot snapshot;
  for (auto _ : state) {
    s.session.study.fill(snapshot);
    benchmark::DoNotOptimize(snapshot.rows.data());
  }
  if (!snapshot.songKnown || snapshot.phases.empty()) state.SkipWithError("the snapshot is empty");
}
BENCHMARK(BM_StudySnapshotFill)->Unit(benchmark::kMicrosecond);

void BM_StudyCanvasKept(benchmark::State& state) {
  Stretch& s = stretch();
  if (!s.reached) return state.SkipWithError("the show ended before the stretch");
  const StudyPointer pointer;  // away from the window, as bench/live_cpu.sh has it
  WindowPixels window;
  StudyCanvas kept;
  size_t next = 0;
  int64_t areas = 0;
  for (auto _ : state) {
    const Retrace& r = s.keep.retraces[next];
    next = (next + 1) % s.keep.retraces.size();
    kept.update(r.snapshot, r.frame(), pointer);
    for (const CanvasArea& area : kept.changed()) {
      blitSidePanelArea(kept.canvas(), window.part, area, window.surface, window.left);
      ++areas;
    }
    benchmark::ClobberMemory();
  }
  state.counters["areas per retrace"] = static_cast<double>(areas) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StudyCanvasKept)->Unit(benchmark::kMicrosecond);

void BM_StudyCanvasDrawnWhole(benchmark::State& state) {
  Stretch& s = stretch();
  if (!s.reached) return state.SkipWithError("the show ended before the stretch");
  const StudyPointer pointer;  // away from the window, as bench/live_cpu.sh has it
  WindowPixels window;
  RgbFrame canvas;
  size_t next = 0;
  for (auto _ : state) {
    const Retrace& r = s.keep.retraces[next];
    next = (next + 1) % s.keep.retraces.size();
    drawStudyPanels(r.snapshot, r.frame(), pointer, canvas);
    blitSidePanel(canvas, window.part, window.surface, window.left);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StudyCanvasDrawnWhole)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
