// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The two checks of a pattern kernel against its slow reference: the
// kernel on its own, over a table of frame terms that holds every drift at
// 0 and at its largest position; and a whole scene played on the headless
// PC, each frame of each phase compared with the reference under the
// phase's masks, drifts and per-frame terms as written down in the test,
// not as the scene's own phase table has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/pattern_reference.h"
#include "support/picture_files.h"
#include "support/scene_rig.h"

namespace vantrel::testing {

using Window = std::array<uint8_t, 65536>;

// A window whose bytes no kernel's layout reproduces, so that a byte a
// kernel should have left alone shows when it is written.
inline Window markedWindow() {
  Window w;
  for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<uint8_t>(i * 151 + (i >> 8) * 7 + 3);
  return w;
}

// The first differing byte as (row, column) of the window, and how many differ.
inline ::testing::AssertionResult sameBytes(const uint8_t* actual, const uint8_t* expected, size_t count) {
  size_t differing = 0, first = 0;
  for (size_t i = count; i-- > 0;)
    if (actual[i] != expected[i]) ++differing, first = i;
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " bytes differ, the first at row " << first / 320 << " column "
                                       << first % 320 << ": " << int(actual[first]) << " where " << int(expected[first])
                                       << " belongs";
}

// The terms one frame hands a kernel.
struct FramePositions {
  int p1, p2, p3, p4, pX, pY;
  int scroll, songRow, revealLimit;
};

inline std::ostream& operator<<(std::ostream& out, const FramePositions& p) {
  return out << "p1..p4 " << p.p1 << ' ' << p.p2 << ' ' << p.p3 << ' ' << p.p4 << ", pX " << p.pX << ", pY " << p.pY
             << ", t " << p.scroll << ", song row " << p.songRow << ", m " << p.revealLimit;
}

// Each drift at 0 and at its largest position (drift1 and drift3 318,
// drift2 and drift4 `evenLimit`, driftX 638, driftY 398), both alone and
// together, and positions between; drift1 and drift3, drift2 and drift4
// mostly apart, so that one read for the other shows. The scroll offset,
// the song row (0..63) and the reveal limit (up to 200) vary alongside.
inline std::vector<FramePositions> framePositions(int evenLimit) {
  const int e = evenLimit;
  std::vector<FramePositions> table = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0},
      {318, e, 318, e, 638, 398, 300, 63, 200},
      {318, 0, 0, e, 638, 0, -300, 1, 198},
      {0, e, 318, 0, 0, 398, 2, 62, 2},
      {45, 177, 301, 3, 159, 100, -2, 20, 100},
      {160, 99, 1, 150, 480, 300, 77, 33, 50},
      {301, 17, 45, e - 8, 517, 333, -77, 47, 150},
  };
  if (e > 198) table.push_back({99, 260, 200, 310, 7, 13, 5, 5, 4});
  return table;
}

struct KernelCase {
  const char* name = "";
  Kernel kernel = nullptr;
  Painter reference = {};
  int mask1 = 0, mask2 = 0;
  int evenLimit = 198;              // the largest position of drift2 and drift4 in its phases
  const LogoEdges* logo = nullptr;  // for the kernel that reads them
};

inline const Tables& filledTables() {
  static const Tables tables = [] {
    Tables t;
    fillTables(t);
    return t;
  }();
  return tables;
}

// The kernel and its reference draw into the same marked window at every
// row of framePositions: the whole window must come out the same.
inline void expectKernelMatchesReference(const KernelCase& c) {
  static const LogoEdges noLogo;
  for (const FramePositions& p : framePositions(c.evenLimit)) {
    FrameTerms terms;
    terms.tables = &filledTables();
    terms.logo = c.logo ? c.logo : &noLogo;
    terms.p1 = p.p1, terms.p2 = p.p2, terms.p3 = p.p3, terms.p4 = p.p4;
    terms.pX = p.pX, terms.pY = p.pY;
    terms.mask1 = c.mask1, terms.mask2 = c.mask2;
    terms.scroll = p.scroll, terms.songRow = p.songRow, terms.revealLimit = p.revealLimit;
    Window drawn = markedWindow(), expected = drawn;
    c.kernel(terms, drawn.data());
    c.reference(terms, expected.data());
    EXPECT_TRUE(sameBytes(drawn.data(), expected.data(), drawn.size())) << p;
  }
}

// The limit each drift advances with in a phase; kStands: it does not move.
inline constexpr int16_t kStands = -1;
struct DriftLimits {
  int16_t x = kStands, y = kStands, d1 = kStands, d2 = kStands, d3 = kStands, d4 = kStands;
};

// The groups the scenes move, each drift with its usual limit.
inline constexpr DriftLimits kMovesXY{.x = 638, .y = 398};
inline constexpr DriftLimits kMoves1to3{.d1 = 318, .d2 = 198, .d3 = 318};
inline constexpr DriftLimits kMoves1to4{.d1 = 318, .d2 = 198, .d3 = 318, .d4 = 198};

// A phase as the scene defines it. Phases left out of a scene's list are
// not checked, and must move no drift.
struct PhaseDefinition {
  int phase;             // numbered as the scene numbers it, from 1
  Painter pattern = {};  // empty: nothing is drawn, the frames stand still
  DriftLimits drifts = {};
  int mask1 = 0, mask2 = 0;
  bool resetScroll = false;   // t = 0 before the first frame
  int scrollStep = 0;         // added to t before each frame
  bool reveal = false;        // cleared to 0 first, m = 0, then m + 2 per frame up to 200
  bool readsSongRow = false;  // the song row of the retrace the frame waited for
  bool picture = false;       // loads a picture before its first frame
};

inline void advance(Drift& d, int16_t limit, const std::array<int16_t, 256>& steps) {
  if (limit != kStands) advanceDrift(d, limit, steps);
}

inline void advanceAll(DriftSet& d, const DriftLimits& limits, const Tables& t) {
  advance(d.x, limits.x, t.slowSteps);
  advance(d.y, limits.y, t.slowSteps);
  advance(d.d1, limits.d1, t.fastSteps);
  advance(d.d2, limits.d2, t.fastSteps);
  advance(d.d3, limits.d3, t.fastSteps);
  advance(d.d4, limits.d4, t.fastSteps);
}

inline std::ostream& operator<<(std::ostream& out, const DriftSet& s) {
  for (const Drift* d : {&s.x, &s.y, &s.d1, &s.d2, &s.d3, &s.d4})
    out << ' ' << d->position << '+' << d->step << '@' << d->index;
  return out;
}

inline bool sameDrifts(const DriftSet& a, const DriftSet& b) {
  return same(a.x, b.x) && same(a.y, b.y) && same(a.d1, b.d1) && same(a.d2, b.d2) && same(a.d3, b.d3) &&
         same(a.d4, b.d4);
}

// A directory of full-screen pictures, the i-th of `names` with pixel
// (x, y) = 1 + (i + 2) x + (i + 3) y, so that no two pictures are alike.
inline std::filesystem::path picturesIn(const std::string& dir, std::initializer_list<const char*> names) {
  const std::filesystem::path d = testDir(dir);
  int i = 0;
  for (const char* name : names) {
    writePicture(d / name, [i](int x, int y) { return static_cast<uint8_t>(1 + (i + 2) * x + (i + 3) * y); });
    ++i;
  }
  return d;
}

// Where the drifts stand when a scene begins.
struct DriftPositions {
  int16_t x = 0, y = 0, d1 = 0, d2 = 0, d3 = 0, d4 = 0;
};

inline void placeDrifts(ShowState& s, const DriftPositions& p) {
  s.driftX.position = p.x, s.driftY.position = p.y;
  s.drift1.position = p.d1, s.drift2.position = p.d2, s.drift3.position = p.d3, s.drift4.position = p.d4;
}

// Plays the scene from a marked window and compares every shown frame of
// the listed phases with what its definition draws over the frame shown
// before it (for a reveal's first frame, over a cleared screen). A phase's
// last frame is compared when what follows shows it: another listed phase
// that loads or clears nothing first, or the end of the scene. The bytes
// past the shown screen, which pictures and clears leave alone, are
// followed through every frame and compared at the end. `trailing`
// retraces at the end belong to no phase. The drifts are followed from
// the scene's start and must match at each phase start and at the end.
inline void expectFramesAsDefined(SceneRig& rig, void (*play)(Show&), int scene,
                                  std::span<const PhaseDefinition> phases, int trailing = 0) {
  constexpr size_t kShown = 64000;
  const Tables& tables = rig.state.tables;
  uint8_t* live = rig.pc.vga().frameBuffer();
  const Window marked = markedWindow();
  std::copy(marked.begin(), marked.end(), live);
  Window expected = marked;  // its bytes past the screen are those the show's window should hold
  DriftSet d = driftsOf(rig.state);
  int scroll = 0, revealLimit = 0;
  bool differs = false;  // after the first differing frame only the drifts are followed
  play(rig.show);
  const auto end = static_cast<int64_t>(rig.framesShown) - trailing;
  rig.pc.waitRetrace();  // shows the last frame
  for (size_t k = 0; k < phases.size(); ++k) {
    const PhaseDefinition& def = phases[k];
    const auto i = static_cast<size_t>(def.phase - 1);
    ASSERT_LT(i, rig.starts.size()) << "phase " << def.phase;
    const PhaseStart& start = rig.starts[i];
    ASSERT_EQ(start.scene, scene);
    ASSERT_EQ(start.phase, def.phase);
    EXPECT_TRUE(sameDrifts(start.drifts, d))
        << "drifts at the start of phase " << def.phase << ":" << start.drifts << " where" << d << " belong";
    const bool last = i + 1 == rig.starts.size();
    const auto first = static_cast<int64_t>(start.framesShown);
    const int64_t frames = (last ? end : static_cast<int64_t>(rig.starts[i + 1].framesShown)) - first;
    const bool nextShowsLastFrame = last || (k + 1 < phases.size() && phases[k + 1].phase == def.phase + 1 &&
                                             !phases[k + 1].picture && !phases[k + 1].reveal);
    if (def.resetScroll) scroll = 0;
    if (def.reveal) revealLimit = 0;
    int compared = 0;
    for (int64_t frame = 0; frame < frames; ++frame) {
      advanceAll(d, def.drifts, tables);
      scroll += def.scrollStep;
      if (def.reveal && revealLimit < 199) revealLimit += 2;
      if (differs) continue;
      const auto before = static_cast<size_t>(first + frame);
      if (def.reveal && frame == 0)
        std::fill_n(expected.begin(), kShown, uint8_t(0));
      else
        std::copy_n(rig.shown.at(before).pixels.begin(), kShown, expected.begin());
      if (def.pattern) {
        FrameTerms terms;
        terms.tables = &tables;
        terms.logo = &rig.state.logo;
        terms.p1 = d.d1.position, terms.p2 = d.d2.position, terms.p3 = d.d3.position, terms.p4 = d.d4.position;
        terms.pX = d.x.position, terms.pY = d.y.position;
        terms.mask1 = def.mask1, terms.mask2 = def.mask2;
        terms.scroll = scroll;
        terms.revealLimit = revealLimit;
        if (def.readsSongRow) terms.songRow = positionAt(rig.timeline, start.period + frame + 1).row;
        def.pattern(terms, expected.data());
      }
      if (frame + 1 == frames && !nextShowsLastFrame) continue;
      const auto result = sameBytes(rig.shown.at(before + 1).pixels.data(), expected.data(), kShown);
      EXPECT_TRUE(result) << "phase " << def.phase << ", frame " << frame + 1 << " of " << frames;
      differs = !result;
      compared += result ? 1 : 0;
    }
    if (!differs) {
      EXPECT_GT(compared, 0) << "no frame of phase " << def.phase << " could be compared";
    }
  }
  EXPECT_TRUE(sameDrifts(driftsOf(rig.state), d))
      << "drifts at the end of the scene:" << driftsOf(rig.state) << " where" << d << " belong";
  if (!differs) {
    EXPECT_TRUE(sameBytes(live + kShown, expected.data() + kShown, expected.size() - kShown))
        << "past the screen, at the end of the scene (rows counted from row 200)";
  }
}

}  // namespace vantrel::testing
