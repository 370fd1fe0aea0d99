// SPDX-License-Identifier: GPL-2.0-or-later
// Scene 3: its fifteen phases under scripted song timelines, the flash at
// every phase start, the scroll offset of orders 32 to 34, the two drift
// groups, the untouched odd rows, and the colour indexes its patterns can
// write.
#include <gtest/gtest.h>

#include <set>

#include "scenes/moving_patterns.h"
#include "scenes/scene3_patterns.h"
#include "scenes/scenes.h"
#include "support/scene_pictures.h"
#include "support/scene_rig.h"

namespace vantrel {
namespace {

using testing::everyOrderFor;
using testing::same;
using testing::SceneRig;
using testing::Segment;

constexpr auto kSceneOrders = testing::kScene3Orders;

TEST(Scene3, EveryPhaseOpensWithTheFlash) {
  // Long enough phases that the level reaches 0 before the next one.
  SceneRig rig(everyOrderFor(kSceneOrders, 24));
  playScene3(rig.show);
  rig.pc.waitRetrace();  // shows the last frame
  ASSERT_EQ(rig.starts.size(), 15u);
  for (size_t i = 0; i < rig.starts.size(); ++i) {
    const int64_t first = rig.starts[i].retrace;
    EXPECT_EQ(testing::lowestComponent(rig.afterFirstFrameOf(i).dac), 60) << "phase " << i + 1;
    // The k-th frame of a phase writes level max(0, 63 - 3k).
    EXPECT_EQ(testing::lowestComponent(rig.shown[static_cast<size_t>(first + 20)].dac), 3) << "phase " << i + 1;
    EXPECT_EQ(testing::lowestComponent(rig.shown[static_cast<size_t>(first + 21)].dac), 0) << "phase " << i + 1;
  }
}

// The terms of the first frame of phase i: the phase start's drifts, advanced once.
FrameTerms firstFrameTerms(const SceneRig& rig, size_t phase, int scroll) {
  FrameTerms terms = testing::termsOfFrame(rig.state.tables, rig.starts.at(phase).drifts, 1, kDrifts1to4);
  terms.scroll = scroll;
  return terms;
}

bool sameEvenRows(const uint8_t* a, const uint8_t* b) {
  for (int y = 0; y < 200; y += 2)
    if (!std::equal(a + y * 320, a + y * 320 + 320, b + y * 320)) return false;
  return true;
}

struct ScrollCase {
  int framesOf32, framesOf33;  // as reported by the song, retraces
  int phase13Frames, phase14Frames;
};

void PrintTo(const ScrollCase& c, std::ostream* out) {
  *out << "order32For" << c.framesOf32 << "_order33For" << c.framesOf33;
}

class Scene3Scroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(Scene3Scroll, OffsetAtOrder34IsTwiceTheFrameDifference) {
  const ScrollCase c = GetParam();
  // Phases 1 to 12 each hear order 32 at once and draw one frame.
  SceneRig rig({{32, c.framesOf32}, {33, c.framesOf33}, {34, 3}});
  playScene3(rig.show);
  const std::vector<int> frames = rig.framesPerPhase(rig.host.retraceCount());
  ASSERT_EQ(frames[12], c.phase13Frames);
  ASSERT_EQ(frames[13], c.phase14Frames);
  // t at the start of order 34, then +2 before its first frame.
  const int t = 2 * (c.phase13Frames - c.phase14Frames);
  std::array<uint8_t, 65536> expected{};
  scene3::drawScrollingOr(firstFrameTerms(rig, 14, t + 2), expected.data());
  EXPECT_TRUE(sameEvenRows(rig.afterFirstFrameOf(14).pixels.data(), expected.data()));
  // A one-off in t shows: the picture is not the same with t.
  std::array<uint8_t, 65536> offByOne{};
  scene3::drawScrollingOr(firstFrameTerms(rig, 14, t), offByOne.data());
  EXPECT_FALSE(sameEvenRows(rig.afterFirstFrameOf(14).pixels.data(), offByOne.data()));
}

INSTANTIATE_TEST_SUITE_P(Offsets, Scene3Scroll,
                         ::testing::Values(ScrollCase{22, 4, 11, 4}, ScrollCase{14, 9, 3, 9}, ScrollCase{13, 1, 2, 1}),
                         ::testing::PrintToStringParamName());

TEST(Scene3, EachDriftGroupStandsStillInTheOthersPhases) {
  SceneRig rig(everyOrderFor(kSceneOrders, 6));
  rig.keepFrames = false;
  playScene3(rig.show);
  const auto& s = rig.starts;
  ASSERT_EQ(s.size(), 15u);
  // Orders 20 to 28 move drift1..drift4 only.
  EXPECT_TRUE(same(s[0].drifts.x, s[9].drifts.x) && same(s[0].drifts.y, s[9].drifts.y));
  EXPECT_FALSE(same(s[0].drifts.d1, s[9].drifts.d1));
  // Orders 29 and 30 move driftX and driftY only.
  EXPECT_TRUE(same(s[9].drifts.d1, s[11].drifts.d1) && same(s[9].drifts.d2, s[11].drifts.d2) &&
              same(s[9].drifts.d3, s[11].drifts.d3) && same(s[9].drifts.d4, s[11].drifts.d4));
  EXPECT_FALSE(same(s[9].drifts.x, s[11].drifts.x));
  EXPECT_FALSE(same(s[9].drifts.y, s[11].drifts.y));
  // Orders 31 to 34 move drift1..drift4 again.
  EXPECT_TRUE(same(s[11].drifts.x, rig.state.driftX) && same(s[11].drifts.y, rig.state.driftY));
  EXPECT_FALSE(same(s[11].drifts.d3, rig.state.drift3));
}

TEST(Scene3, OddRowsKeepWhatTheSceneFound) {
  SceneRig rig(everyOrderFor(kSceneOrders, 3));
  testing::markOddRows(rig.pc.vga().frameBuffer());
  playScene3(rig.show);
  for (const auto& frame : rig.shown) ASSERT_TRUE(testing::oddRowsMarked(frame.pixels.data()));
  EXPECT_TRUE(testing::oddRowsMarked(rig.pc.vga().frameBuffer()));
}

struct RotationCase {
  std::vector<Segment> timeline;
  int64_t frames;
};

void PrintTo(const RotationCase& c, std::ostream* out) { *out << c.frames << "frames"; }

class Scene3Rotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(Scene3Rotation, LeavesTheStoreRotatedOncePerFrame) {
  SceneRig rig(GetParam().timeline);
  rig.keepFrames = false;
  const SavedPalette atEntry = rig.state.palette;
  playScene3(rig.show);
  ASSERT_EQ(rig.host.retraceCount(), GetParam().frames);
  EXPECT_TRUE(testing::samePalette(rig.state.palette, testing::rotated(atEntry, GetParam().frames)));
}

INSTANTIATE_TEST_SUITE_P(Frames, Scene3Rotation,
                         ::testing::Values(RotationCase{{}, 15}, RotationCase{{{20, 7}, {25, 30}}, 47},
                                           // 256 frames bring the store back to its order at entry.
                                           RotationCase{{{20, 241}}, 256}),
                         ::testing::PrintToStringParamName());

TEST(Scene3, LastFrameLeavesTheRotatedStoreOnTheDac) {
  SceneRig rig({{34, 40}});  // phase 15 draws 27 frames: the level has reached 0
  playScene3(rig.show);
  const auto& dac = rig.pc.vga().dac().entries();
  for (int k = 0; k < 256; ++k) {
    EXPECT_EQ(dac[k][0], rig.state.palette.savedR[k]);
    EXPECT_EQ(dac[k][1], rig.state.palette.savedG[k]);
    EXPECT_EQ(dac[k][2], rig.state.palette.savedB[k]);
  }
}

std::set<int> evenRowValues(const uint8_t* pixels) {
  std::set<int> values;
  for (int y = 0; y < 200; y += 2)
    for (int x = 0; x < 320; ++x) values.insert(pixels[y * 320 + x]);
  return values;
}

// Colour indexes written to the even rows over a sweep of drift positions,
// including the ends of their ranges.
std::set<int> valuesOver(Kernel kernel, int mask1, int mask2) {
  Tables tables;
  fillTables(tables);
  std::array<uint8_t, 65536> fb{};
  std::set<int> values;
  const int odd[] = {0, 1, 57, 160, 241, 318};
  const int even[] = {0, 3, 99, 150, 198};
  for (int p1 : odd)
    for (int p3 : odd)
      for (int p2 : even)
        for (int p4 : even) {
          FrameTerms terms;
          terms.tables = &tables;
          terms.p1 = p1, terms.p2 = p2, terms.p3 = p3, terms.p4 = p4;
          terms.mask1 = mask1, terms.mask2 = mask2;
          kernel(terms, fb.data());
          values.merge(evenRowValues(fb.data()));
        }
  return values;
}

TEST(Scene3, MaskedPhasesWriteTheirOwnColourIndexes) {
  SceneRig rig({});
  playScene3(rig.show);
  std::set<int> zeroTo15;
  for (int v = 0; v < 16; ++v) zeroTo15.insert(v);
  // Orders 23 to 28: bit-3 coincidence, split-bit 8/7 and 7/8, checker-masked
  // split, product-gated bit with 8 and with 16.
  const std::vector<std::set<int>> expected = {{0, 8}, zeroTo15, zeroTo15, zeroTo15, {0, 8}, {0, 16}};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(evenRowValues(rig.afterFirstFrameOf(3 + i).pixels.data()), expected[i]) << "order " << 23 + i;
}

TEST(Scene3Patterns, BitThreeCoincidenceWritesOnlyZeroAndEight) {
  EXPECT_EQ(valuesOver(scene3::drawBit3Coincidence, 0, 0), (std::set<int>{0, 8}));
}

TEST(Scene3Patterns, SplitBitFieldWritesAllOfZeroToFifteenAndNothingElse) {
  for (auto [m1, m2] : {std::pair{8, 7}, std::pair{7, 8}}) {
    const std::set<int> values = valuesOver(scene3::drawSplitBitField, m1, m2);
    EXPECT_EQ(*values.begin(), 0);
    EXPECT_EQ(*values.rbegin(), 15) << m1 << "/" << m2;
    EXPECT_EQ(values.size(), 16u) << m1 << "/" << m2;
  }
}

TEST(Scene3Patterns, ProductGatedBitWritesItsMaskOrZero) {
  Tables tables;
  fillTables(tables);
  for (int m : {8, 16}) {
    EXPECT_EQ(valuesOver(scene3::drawProductGatedBit, m, 0), (std::set<int>{0, m}));
    // x * r is 0 along row 0 and column 0, wherever the drifts stand.
    std::array<uint8_t, 65536> fb{};
    FrameTerms terms;
    terms.tables = &tables;
    terms.p1 = 100, terms.p2 = 40, terms.p3 = 200, terms.p4 = 150, terms.mask1 = m;
    scene3::drawProductGatedBit(terms, fb.data());
    for (int x = 0; x < 320; ++x) EXPECT_EQ(fb[x], 0) << "column " << x;
    for (int y = 0; y < 200; y += 2) EXPECT_EQ(fb[y * 320], 0) << "row " << y;
  }
}

TEST(Scene3Patterns, MovingProductKeepsTheLowBitsOfANegativeProduct) {
  Tables tables;
  fillTables(tables);
  ASSERT_EQ(tables.wave640[639], -6);
  ASSERT_EQ(tables.wave400[300], -400);
  FrameTerms terms;
  terms.tables = &tables;
  terms.pX = 639;
  terms.pY = 300;
  std::array<uint8_t, 65536> fb{};
  drawMovingProduct(terms, fb.data());
  EXPECT_EQ(fb[0], 96);              // (-6) * (-400) = 2400
  EXPECT_EQ(fb[2 * 320 + 10], 200);  // 4 * (-398) = -1592
  EXPECT_EQ(fb[2 * 320 + 5], 142);   // (-1) * (-398) = 398
}

}  // namespace
}  // namespace vantrel
