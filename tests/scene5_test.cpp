// SPDX-License-Identifier: GPL-2.0-or-later
// Scene 5: its eleven drawing phases and the closing picture under scripted
// song timelines, the flash at each phase start but order 57's, the drifts
// it moves and leaves alone, the untouched odd rows, the fade to black at
// the end, and slow mode, which changes nothing that is shown.
#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "support/scene_pictures.h"
#include "support/scene_rig.h"

namespace vantrel {
namespace {

using testing::everyOrderFor;
using testing::same;
using testing::SceneRig;
using testing::Segment;

// The closing fade's retraces add to the host's retrace count but are not frames of any phase.
constexpr int kFadeRetraces = 64;

constexpr auto kSceneOrders = testing::kScene5Orders;

TEST(Scene5, OnlyOrder57OpensWithoutTheFlash) {
  // With an empty timeline none of the scene's orders comes, and each phase still draws one frame.
  SceneRig rig({}, testing::scene5Pictures());
  playScene5(rig.show);
  // Phase n plays under order 49 + n, so the 0 at index 7 is phase 8, order 57.
  const std::vector<int> expected = {60, 60, 60, 60, 60, 60, 60, 0, 60, 60, 60, 60};
  std::vector<int> levels;
  for (size_t i = 0; i < rig.starts.size(); ++i)
    levels.push_back(testing::lowestComponent(rig.afterFirstFrameOf(i).dac));
  EXPECT_EQ(levels, expected);
}

TEST(Scene5, MovesOnlyDriftOneToThreeAndOnlyWhileDrawing) {
  SceneRig rig(everyOrderFor(kSceneOrders, 5), testing::scene5Pictures());
  rig.keepFrames = false;
  const testing::DriftSet atEntry = testing::driftsOf(rig.state);
  playScene5(rig.show);
  // Index 11 is phase 12, the closing picture, so these are the drifts as the eleven drawing
  // phases left them.
  const testing::DriftSet atPicture = rig.starts.at(11).drifts;
  const testing::DriftSet atExit = testing::driftsOf(rig.state);
  EXPECT_TRUE(same(atExit.x, atEntry.x) && same(atExit.y, atEntry.y) && same(atExit.d4, atEntry.d4));
  // One drift that stood still makes the OR true and fails the check, so all three must have
  // moved.
  EXPECT_FALSE(same(atPicture.d1, atEntry.d1) || same(atPicture.d2, atEntry.d2) || same(atPicture.d3, atEntry.d3));
  EXPECT_TRUE(same(atExit.d1, atPicture.d1) && same(atExit.d2, atPicture.d2) && same(atExit.d3, atPicture.d3));
}

TEST(Scene5, OddRowsKeepWhatTheSceneFoundAndThePictureStays) {
  SceneRig rig(everyOrderFor(kSceneOrders, 3), testing::scene5Pictures());
  testing::markOddRows(rig.pc.vga().frameBuffer());
  playScene5(rig.show);
  for (const auto& frame : rig.shown) ASSERT_TRUE(testing::oddRowsMarked(frame.pixels.data()));
  // Read after the fade: it darkens the DAC only, and the picture's pixels remain in the frame
  // buffer.
  const uint8_t* fb = rig.pc.vga().frameBuffer();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(fb[y * 320 + x], testing::closingPixel(x, y)) << x << "," << y;
}

TEST(Scene5, EndsBlackWithTheStoreRotatedOncePerFrame) {
  SceneRig rig(everyOrderFor(kSceneOrders, 4), testing::scene5Pictures());
  rig.keepFrames = false;
  const SavedPalette atEntry = rig.state.palette;
  playScene5(rig.show);
  // Phase 1 also draws the frame that first hears order 51, hence 5; the other eleven phases draw
  // 4 each, 49 in all.
  const int64_t frames = 5 + 11 * 4;
  ASSERT_EQ(rig.host.retraceCount(), frames + kFadeRetraces);
  // Rotated by 49, not by 49 + 64: the fade's retraces must leave the store alone.
  EXPECT_TRUE(testing::samePalette(rig.state.palette, testing::rotated(atEntry, frames)));
  for (const auto& e : rig.pc.vga().dac().entries()) ASSERT_EQ(e, (Dac::Entry{0, 0, 0}));
}

TEST(Scene5, FadeStartsFromTheClosingPicturesLastPalette) {
  // Phases 1 to 11 take one frame each, then the picture is held for 30.
  SceneRig rig({{61, 40}}, testing::scene5Pictures());
  playScene5(rig.show);
  // A fade out: its first pass shows the store exactly.
  const size_t firstPass = rig.shown.size() - kFadeRetraces + 1;
  // The store is read after the scene has returned, which works because the fade does not change
  // it.
  const auto& dac = rig.shown.at(firstPass).dac;
  for (int k = 0; k < 256; ++k) {
    ASSERT_EQ(dac[k][0], rig.state.palette.savedR[k]) << k;
    ASSERT_EQ(dac[k][1], rig.state.palette.savedG[k]) << k;
    ASSERT_EQ(dac[k][2], rig.state.palette.savedB[k]) << k;
  }
}

TEST(Scene5, SlowModeShowsExactlyTheSameFrames) {
  // Phase 1 draws 4 frames, phases 2 to 11 one each, as the song is ahead of them, and the picture
  // 19.
  const std::vector<Segment> timeline = {{50, 3}, {55, 4}, {61, 25}};
  SceneRig normal(timeline, testing::scene5Pictures());
  SceneRig slow(timeline, testing::scene5Pictures());
  slow.state.slowMode = kTrue;
  playScene5(normal.show);
  playScene5(slow.show);
  // The loop indexes both runs by the same k, so their lengths must agree first.
  ASSERT_EQ(normal.shown.size(), slow.shown.size());
  for (size_t k = 0; k < normal.shown.size(); ++k) {
    ASSERT_EQ(normal.shown[k].pixels, slow.shown[k].pixels) << "retrace " << k;
    ASSERT_EQ(normal.shown[k].dac, slow.shown[k].dac) << "retrace " << k;
  }
  EXPECT_TRUE(testing::samePalette(normal.state.palette, slow.state.palette));
}

}  // namespace
}  // namespace vantrel
