// SPDX-License-Identifier: GPL-2.0-or-later
// The window's kept study canvas against the panels drawn afresh: after
// each step of a table (the heard row moves on, a level alone changes, a
// phase begins, the terms change, the DAC turns, the pointer moves) the
// kept canvas equals a fresh one, and the areas it names as drawn again
// are those of the parts whose inputs changed.
#include "host/sdl/study_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/picture/study_panels.h"

namespace vantrel {

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stand beside the area's own
// type and not in the unnamed namespace below. A failed comparison then reads like "8x16 at 0,32".
void PrintTo(const CanvasArea& a, std::ostream* out) { *out << a.w << "x" << a.h << " at " << a.x << "," << a.y; }

namespace {

StudySnapshot playingSnapshot() {
  StudySnapshot s;
  s.songKnown = true;
  s.order = 3;
  s.row = 20;
  s.pattern = 7;
  s.orderPatterns = {0, 1, 4, 7, 7, 2};
  s.channels = 8;
  // The window of rows is centred on the heard one: i equal to kStudyRowsAround gives row 20, with
  // as many rows before it as after.
  for (int i = 0; i <= 2 * kStudyRowsAround; ++i) {
    StudySnapshot::PatternRow row{s.row - kStudyRowsAround + i, {}};
    // Each cell carries its channel and its row's last digit, so no two cells in a row are alike:
    // rows[3].cells[2] starts as "C-4 02 40 F03".
    for (int c = 0; c < s.channels; ++c)
      row.cells.push_back("C-4 0" + std::to_string(c) + " 40 F0" + std::to_string(i % 10));
    s.rows.push_back(row);
  }
  s.levels = {64, 10, 0, 33, 20, 5, 64, 1};
  s.scene = 3;
  // The phases are named from 1 but indexed from 0, so currentPhase 1 is "3.2", the phase that the
  // note names.
  for (int i = 1; i <= 5; ++i) s.phases.push_back({"3." + std::to_string(i), "checker", "until order 5 row 31"});
  s.currentPhase = 1;
  s.phaseNote = "phase 3.2: 11 rows left";
  s.rowsLeft = 11;
  s.terms = {"driftX  12 step  1", "drift1   3 step  2", "drift3   0 step  0", "level 4"};
  return s;
}

// The running state that the steps edit. The frame is built anew from the indices and the DAC on
// each call of picture(), so a change to either shows in the next one.
struct Inputs {
  StudySnapshot snapshot = playingSnapshot();
  // No pixel has index 200 or 3, so turning those DAC entries leaves the picture itself alone.
  std::vector<uint8_t> indices = std::vector<uint8_t>(kGraphicsBytes, 9);
  std::vector<DacEntry> dac = std::vector<DacEntry>(256, DacEntry{10, 20, 30});
  StudyPointer pointer;

  Frame picture() const { return graphicsFrame(indices, dac); }
};

// Joins the parts' areas in the order given. The test compares them as a sequence, so a step must
// list its parts in the order the canvas reports them.
std::vector<CanvasArea> areasOf(std::initializer_list<StudyPart> parts) {
  std::vector<CanvasArea> areas;
  for (const StudyPart part : parts) {
    const std::span<const CanvasArea> a = studyPartAreas(part);
    areas.insert(areas.end(), a.begin(), a.end());
  }
  return areas;
}

// A change is applied to what the earlier steps left, never to a fresh state, so moving or
// removing a step can alter what later ones should draw.
struct Step {
  const char* name;
  std::function<void(Inputs&)> change;
  std::vector<CanvasArea> drawnAgain;
};

TEST(StudyCanvas, EqualsThePanelsDrawnAfreshAfterEachChange) {
  const Step steps[] = {
      {"nothing changed", [](Inputs&) {}, {}},
      {"the heard row moves on",
       [](Inputs& in) {
         // The heard row and the rows around it move together, which keeps the heard one in the
         // middle.
         in.snapshot.row += 1;
         for (auto& row : in.snapshot.rows) row.row += 1;
       },
       areasOf({StudyPart::Song})},
      {"one channel's level alone", [](Inputs& in) { in.snapshot.levels[7] = 40; }, areasOf({StudyPart::SongLevels})},
      {"a level of the second block of channels", [](Inputs& in) { in.snapshot.levels[6] = 0; },
       areasOf({StudyPart::SongLevels})},
      {"a cell of a row", [](Inputs& in) { in.snapshot.rows[3].cells[2] = "=== .. .. ..."; },
       areasOf({StudyPart::Song})},
      {"the frame's terms", [](Inputs& in) { in.snapshot.terms[0] = "driftX  13 step  1"; },
       areasOf({StudyPart::PhaseNote})},
      {"the next phase begins",
       [](Inputs& in) {
         in.snapshot.currentPhase = 2;
         in.snapshot.phaseNote = "phase 3.3: 31 rows left";
       },
       areasOf({StudyPart::Phases, StudyPart::PhaseNote})},
      {"the DAC turns one entry",
       [](Inputs& in) {
         // The pointer names no entry yet, so the swatches alone are expected; the same entry
         // turned later, under the pointer, takes the whole palette part.
         in.dac[200] = {63, 0, 0};
       },
       areasOf({StudyPart::Swatches})},
      {"the pointer onto a swatch",
       [](Inputs& in) {
         in.pointer.onCanvas = CanvasPoint{swatchArea(200).x + 1, swatchArea(200).y + 1};
       },
       areasOf({StudyPart::Palette})},
      {"the pointer within the same swatch",
       [](Inputs& in) {
         // The point differs but still falls in swatch 200, so what the panel says about it stays
         // the same.
         in.pointer.onCanvas = CanvasPoint{swatchArea(200).x + 2, swatchArea(200).y + 3};
       },
       {}},
      {"the pointer onto the picture",
       [](Inputs& in) {
         // The canvas point of the step before stays set, so both points are given here. The pixel
         // is the one the next step changes, at 50 * kGraphicsWidth + 100.
         in.pointer.onPicture = CanvasPoint{100, 50};
       },
       areasOf({StudyPart::Palette})},
      {"the pixel under the pointer changes", [](Inputs& in) { in.indices[50 * kGraphicsWidth + 100] = 200; },
       areasOf({StudyPart::Palette})},
      {"a pixel elsewhere changes", [](Inputs& in) { in.indices[0] = 1; }, {}},
      {"the DAC turns the entry the pointer names",
       [](Inputs& in) {
         // The pixel under the pointer has held index 200 since two steps before, so this entry is
         // the one described.
         in.dac[200] = {0, 63, 0};
       },
       areasOf({StudyPart::Palette})},
      {"the pointer off the panels and the picture", [](Inputs& in) { in.pointer = {}; },
       areasOf({StudyPart::Palette})},
      {"the DAC turns another entry",
       [](Inputs& in) {
         in.dac[3] = {1, 1, 1};
       },
       areasOf({StudyPart::Swatches})},
      {"the song stops", [](Inputs& in) { in.snapshot.songKnown = false; }, areasOf({StudyPart::Song})},
      {"the show before its first scene",
       [](Inputs& in) {
         // The song was stopped a step earlier and stays so, which is why its part is not expected
         // again.
         in.snapshot.scene = 0;
         in.snapshot.phases.clear();
         in.snapshot.currentPhase = -1;
         in.snapshot.phaseNote.clear();
         in.snapshot.terms.clear();
       },
       areasOf({StudyPart::Phases, StudyPart::PhaseNote})},
      {"everything at once", [](Inputs& in) { in = Inputs(); },
       areasOf({StudyPart::Song, StudyPart::Phases, StudyPart::PhaseNote, StudyPart::Swatches})},
  };
  // The last step returns to this state. Its pointer is already clear by then, so only the
  // swatches of the palette differ, for entries 200 and 3.
  Inputs in;
  StudyCanvas kept;
  // A first update has no earlier canvas to compare with, so it names one area, the whole canvas.
  kept.update(in.snapshot, in.picture(), in.pointer);
  ASSERT_EQ(kept.changed().size(), 1u);
  EXPECT_EQ(kept.changed()[0], (CanvasArea{0, 0, kStudyCanvasWidth, kStudyCanvasHeight}));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(in);
    const Frame picture = in.picture();
    kept.update(in.snapshot, picture, in.pointer);
    // Made anew in each step, so nothing from an earlier drawing can hide a part left undrawn.
    RgbFrame fresh;
    drawStudyPanels(in.snapshot, picture, in.pointer, fresh);
    ASSERT_EQ(kept.canvas().width, fresh.width);
    ASSERT_EQ(kept.canvas().height, fresh.height);
    EXPECT_TRUE(kept.canvas().pixels == fresh.pixels);
    EXPECT_EQ(std::vector<CanvasArea>(kept.changed().begin(), kept.changed().end()), step.drawnAgain);
  }
}

// The parts that make a whole canvas cover it, each pixel once; the level
// meters lie within the song's part, the swatches within the palette's. So
// drawing them all leaves nothing of what the canvas held before.
TEST(StudyCanvas, TheWholeCanvasIsDrawnOverWhateverItHeld) {
  Inputs in;
  in.pointer = {CanvasPoint{swatchArea(3).x, swatchArea(3).y}, CanvasPoint{319, 199}};
  const Frame picture = in.picture();
  RgbFrame fresh, reused;
  drawStudyPanels(in.snapshot, picture, in.pointer, fresh);
  reused.resize(kStudyCanvasWidth, kStudyCanvasHeight);
  // Any pixel the panels fail to write keeps this colour and differs from the fresh canvas.
  std::fill(reused.pixels.begin(), reused.pixels.end(), 0xFF123456u);
  drawStudyPanels(in.snapshot, picture, in.pointer, reused);
  EXPECT_TRUE(reused.pixels == fresh.pixels);

  std::vector<int> covered(static_cast<size_t>(kStudyCanvasWidth) * kStudyCanvasHeight, 0);
  for (const CanvasArea& a : areasOf({StudyPart::Song, StudyPart::Phases, StudyPart::PhaseNote, StudyPart::Palette}))
    for (int y = a.y; y < a.y + a.h; ++y)
      for (int x = a.x; x < a.x + a.w; ++x) ++covered[static_cast<size_t>(y) * kStudyCanvasWidth + x];
  // A gap leaves a 0 and an overlap makes a 2, and either brings the count of ones below the
  // number of pixels.
  EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), static_cast<ptrdiff_t>(covered.size()));
  for (const auto& [whole, within] :
       {std::pair{StudyPart::Song, StudyPart::SongLevels}, std::pair{StudyPart::Palette, StudyPart::Swatches}}) {
    const CanvasArea outer = studyPartAreas(whole)[0];
    for (const CanvasArea& a : studyPartAreas(within)) {
      EXPECT_GE(a.x, outer.x);
      EXPECT_LE(a.x + a.w, outer.x + outer.w);
      EXPECT_GE(a.y, outer.y);
      EXPECT_LE(a.y + a.h, outer.y + outer.h);
    }
  }
}

}  // namespace
}  // namespace vantrel
