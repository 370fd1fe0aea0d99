// SPDX-License-Identifier: GPL-2.0-or-later
// Scene 4: its fifteen phases under scripted song timelines, the phases
// that open without the flash, the wide drift limits of its first two
// phases, the two drift groups, the untouched odd rows, and the moving
// patterns with negative factors.
#include <gtest/gtest.h>

#include "scenes/moving_patterns.h"
#include "scenes/scenes.h"
#include "support/case_names.h"
#include "support/scene_pictures.h"
#include "support/scene_rig.h"

namespace vantrel {
namespace {

using testing::PrintTo;

using testing::everyOrderFor;
using testing::same;
using testing::SceneRig;
using testing::Segment;

constexpr auto kSceneOrders = testing::kScene4Orders;

TEST(Scene4, PhasesTwoFourSixEightAndThirteenOpenWithoutTheFlash) {
  SceneRig rig({});
  playScene4(rig.show);
  rig.pc.waitRetrace();  // shows the last frame
  const std::vector<int> expected = {60, 0, 60, 0, 60, 0, 60, 0, 60, 60, 60, 60, 0, 60, 60};
  std::vector<int> levels;
  for (size_t i = 0; i < rig.starts.size(); ++i)
    levels.push_back(testing::lowestComponent(rig.afterFirstFrameOf(i).dac));
  EXPECT_EQ(levels, expected);
}

TEST(Scene4, FirstTwoPhasesLetDriftTwoAndFourRunTo318) {
  SceneRig rig({});
  rig.keepFrames = false;
  rig.state.drift2 = {300, 3, 50};
  rig.state.drift4 = {310, 4, 90};
  playScene4(rig.show);
  const auto& s = rig.starts;
  // Two advances under the wide limit: 306 and 318 stay.
  EXPECT_EQ(s[2].drifts.d2.position, 306);
  EXPECT_EQ(s[2].drifts.d4.position, 318);
  // Phase 3's first advance, at 198, restarts both and takes new steps.
  const auto& fast = rig.state.tables.fastSteps;
  EXPECT_TRUE(same(s[3].drifts.d2, Drift{0, fast[51], 51}));
  EXPECT_TRUE(same(s[3].drifts.d4, Drift{0, fast[91], 91}));
}

TEST(Scene4, EachDriftGroupStandsStillInTheOthersPhases) {
  SceneRig rig(everyOrderFor(kSceneOrders, 6));
  rig.keepFrames = false;
  playScene4(rig.show);
  const auto& s = rig.starts;
  ASSERT_EQ(s.size(), 15u);
  const auto fastGroupSame = [](const testing::DriftSet& a, const testing::DriftSet& b) {
    return same(a.d1, b.d1) && same(a.d2, b.d2) && same(a.d3, b.d3) && same(a.d4, b.d4);
  };
  const auto slowGroupSame = [](const testing::DriftSet& a, const testing::DriftSet& b) {
    return same(a.x, b.x) && same(a.y, b.y);
  };
  // Phases 1 to 9 move drift1..drift4 only.
  EXPECT_TRUE(slowGroupSame(s[0].drifts, s[9].drifts));
  EXPECT_FALSE(fastGroupSame(s[0].drifts, s[9].drifts));
  // Phases 10 to 13 move driftX and driftY only.
  EXPECT_TRUE(fastGroupSame(s[9].drifts, s[13].drifts));
  EXPECT_FALSE(same(s[9].drifts.x, s[13].drifts.x));
  EXPECT_FALSE(same(s[9].drifts.y, s[13].drifts.y));
  // Phases 14 and 15 move drift1..drift4 again.
  const testing::DriftSet atExit = testing::driftsOf(rig.state);
  EXPECT_TRUE(slowGroupSame(s[13].drifts, atExit));
  EXPECT_FALSE(fastGroupSame(s[13].drifts, atExit));
}

TEST(Scene4, OddRowsKeepWhatTheSceneFound) {
  SceneRig rig(everyOrderFor(kSceneOrders, 3));
  testing::markOddRows(rig.pc.vga().frameBuffer());
  playScene4(rig.show);
  for (const auto& frame : rig.shown) ASSERT_TRUE(testing::oddRowsMarked(frame.pixels.data()));
  EXPECT_TRUE(testing::oddRowsMarked(rig.pc.vga().frameBuffer()));
}

TEST(Scene4, LeavesTheStoreRotatedOncePerFrame) {
  for (auto [timeline, frames] : {std::pair{std::vector<Segment>{}, 15}, std::pair{everyOrderFor(kSceneOrders, 4), 61},
                                  std::pair{std::vector<Segment>{{35, 100}, {40, 146}}, 256}}) {
    SceneRig rig(timeline);
    rig.keepFrames = false;
    const SavedPalette atEntry = rig.state.palette;
    playScene4(rig.show);
    ASSERT_EQ(rig.host.retraceCount(), frames);
    EXPECT_TRUE(testing::samePalette(rig.state.palette, testing::rotated(atEntry, frames))) << frames;
  }
}

// The moving patterns with driftX at 639 (wave640 -6) and driftY at 0 or
// 300 (wave400 0 or -400): u = x - 6, v = r or r - 400.
struct MovingCase {
  const char* name;
  Kernel draw;
  int pY;
  int x, r;
  int pixel;
};

class Scene4Moving : public ::testing::TestWithParam<MovingCase> {};

TEST_P(Scene4Moving, KeepsTheLowBitsOfNegativeTerms) {
  const MovingCase c = GetParam();
  Tables tables;
  fillTables(tables);
  ASSERT_EQ(tables.wave640[639], -6);
  ASSERT_EQ(tables.wave400[0], 0);
  ASSERT_EQ(tables.wave400[300], -400);
  FrameTerms terms;
  terms.tables = &tables;
  terms.pX = 639;
  terms.pY = c.pY;
  std::array<uint8_t, 65536> fb{};
  c.draw(terms, fb.data());
  EXPECT_EQ(fb[static_cast<size_t>(c.r * 320 + c.x)], c.pixel);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, Scene4Moving,
    ::testing::Values(MovingCase{"XorMinusOneZero", drawMovingXor, 0, 5, 0, 255},           // -1 XOR 0
                      MovingCase{"XorMinusSixZero", drawMovingXor, 0, 0, 0, 250},           // -6 XOR 0
                      MovingCase{"XorBothNegative", drawMovingXor, 300, 0, 2, 0x88},        // -6 XOR -398
                      MovingCase{"ProductBothNegative", drawMovingProduct, 300, 0, 0, 96},  // 2400
                      MovingCase{"ProductMixedSigns", drawMovingProduct, 300, 10, 2, 200},  // -1592
                      MovingCase{"OffsetXorMinusOne", drawMovingOffsetXor, 0, 5, 0, 63},    // -1 XOR -320
                      MovingCase{"OffsetXorBothNegative", drawMovingOffsetXor, 300, 0, 2, 0x88}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace vantrel
