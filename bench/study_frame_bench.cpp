// SPDX-License-Identifier: GPL-2.0-or-later
// What the study view adds to each frame of a recording, in the port
// (the encoder's share is bench/record_study.sh's): the frame painted at
// 1920x1080 or 3840x2160 (the picture by the sharp rule, the panels drawn
// once at their canvas's size and enlarged) and packed for the encoder,
// against the picture alone as a recording without the view hands it
// over (320x200, packed).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <vector>

#include "host/capture/bmp_frame.h"
#include "host/capture/study_frame_size.h"
#include "host/picture/screen_renderer.h"
#include "host/picture/study_frame.h"
#include "host/picture/study_panels.h"

namespace vantrel {
namespace {

// A picture of many colours and a snapshot as full as the show's: twelve
// channels of notes, fifteen phases, four lines of terms.
struct Fixture {
  std::vector<uint8_t> indices = std::vector<uint8_t>(kGraphicsBytes);
  std::array<DacEntry, 256> dac{};
  Frame picture;
  StudySnapshot snapshot;

  Fixture() {
    for (int i = 0; i < kGraphicsBytes; ++i) indices[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 % 251);
    for (int e = 0; e < 256; ++e)
      dac[static_cast<size_t>(e)] = {static_cast<uint8_t>(e % 64), static_cast<uint8_t>(e / 4),
                                     static_cast<uint8_t>(63 - e % 64)};
    picture.mode = FrameMode::Graphics;
    picture.indices = indices;
    picture.dac = dac;
    picture.study = &snapshot;
    snapshot.songKnown = true;
    snapshot.order = 20;
    snapshot.row = 26;
    snapshot.pattern = 20;
    snapshot.channels = 12;
    for (int o = 0; o < 62; ++o) snapshot.orderPatterns.push_back(o);
    for (int r = 0; r <= 2 * kStudyRowsAround; ++r) {
      StudySnapshot::PatternRow row{snapshot.row - kStudyRowsAround + r, {}};
      for (int c = 0; c < 12; ++c) row.cells.push_back("C-5 01 29 ...");
      snapshot.rows.push_back(row);
    }
    snapshot.levels.assign(12, 40);
    snapshot.scene = 3;
    for (int p = 1; p <= 15; ++p) {
      char number[8];
      std::snprintf(number, sizeof number, "3.%d", p);
      snapshot.phases.push_back({number, "drawScrollingXor", "to the end of order 34"});
    }
    snapshot.currentPhase = 4;
    snapshot.phaseNote = "phase 3.5: 37 rows left";
    snapshot.terms = {"driftX 516 step  1   driftY 264 step  1", "drift1  60 step  5   drift2 114 step  6",
                      "drift3 316 step  4   drift4  69 step  3", "level 0"};
  }
};

void BM_PictureAlone(benchmark::State& state) {
  Fixture f;
  RgbFrame screen;
  std::vector<uint8_t> packed;
  for (auto _ : state) {
    renderScreen(f.picture, 0, screen);
    packBmp(screen, BmpColours::True, packed);
    benchmark::DoNotOptimize(packed.data());
  }
}
BENCHMARK(BM_PictureAlone)->Unit(benchmark::kMicrosecond);

// The panels alone, drawn once a frame at their canvas's size whatever
// the frame's.
void BM_PanelsAlone(benchmark::State& state) {
  Fixture f;
  RgbFrame canvas;
  for (auto _ : state) {
    drawStudyPanels(f.snapshot, f.picture, {}, canvas);
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
}
BENCHMARK(BM_PanelsAlone)->Unit(benchmark::kMicrosecond);

void BM_WithStudyView(benchmark::State& state) {
  Fixture f;
  const StudyFrameLayout layout = *studyLayoutOf(static_cast<RecordSize>(state.range(0)));
  StudyFramePainter painter;
  RgbFrame frame;
  std::vector<uint8_t> packed;
  for (auto _ : state) {
    painter.paint(f.picture, 0, layout, frame);
    packBmp(frame, BmpColours::True, packed);
    benchmark::DoNotOptimize(packed.data());
  }
  state.SetLabel(std::to_string(layout.width) + "x" + std::to_string(layout.height));
}
BENCHMARK(BM_WithStudyView)
    ->Arg(static_cast<int>(RecordSize::StudyHd))
    ->Arg(static_cast<int>(RecordSize::StudyUhd))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
