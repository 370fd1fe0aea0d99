// SPDX-License-Identifier: GPL-2.0-or-later
// Scene 2: its seventeen phases under scripted song timelines (row-31 exits
// included), the flash at each phase start and its absence at the reveal,
// the reveal's rows per frame, the row-paced cross-fade, the drifts each
// phase moves, the odd rows from the reveal on, and slow mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenes/moving_patterns.h"
#include "scenes/scene2_fields.h"
#include "scenes/scenes.h"
#include "scenes/wave_sums.h"
#include "support/scene_pictures.h"
#include "support/scene_rig.h"

namespace vantrel {
namespace {

using testing::everyOrderFor;
using testing::same;
using testing::SceneRig;

constexpr int kPhases = 17;
// Both index rig.starts and framesPerPhase, where entry i belongs to phase i + 1. phaseStarted()
// counts phases from 1 instead.
constexpr size_t kReveal = 7, kCrossFade = 9;  // 0-based phase indexes

constexpr auto kSceneOrders = testing::kScene2Orders;

// The level drops by 3 a frame from 63, so a phase's first frame has 60, its 20th 3 and its 21st
// 0. Orders of 24 retraces let it reach 0 before the next flash.
TEST(Scene2, EveryPhaseButTheRevealOpensWithTheFlash) {
  SceneRig rig(everyOrderFor(kSceneOrders, 24), testing::scene2Pictures());
  playScene2(rig.show);
  rig.pc.waitRetrace();  // shows the last frame
  ASSERT_EQ(rig.starts.size(), size_t(kPhases));
  for (size_t i = 0; i < rig.starts.size(); ++i) {
    const auto first = static_cast<size_t>(rig.starts[i].retrace);
    if (i == kReveal) {
      // The level goes on from the picture phase before, long since 0.
      EXPECT_EQ(testing::lowestComponent(rig.afterFirstFrameOf(i).dac), 0);
      continue;
    }
    EXPECT_EQ(testing::lowestComponent(rig.afterFirstFrameOf(i).dac), 60) << "phase " << i + 1;
    if (i == 1 || i == 3) continue;  // one frame each: orders 5 and 6 went to phases 1 and 3
    EXPECT_EQ(testing::lowestComponent(rig.shown[first + 20].dac), 3) << "phase " << i + 1;
    EXPECT_EQ(testing::lowestComponent(rig.shown[first + 21].dac), 0) << "phase " << i + 1;
  }
}

// Phases 1 to 6 leave after one frame each, as order 9 is already past theirs. The reveal then
// takes one more step of 3 off the level instead of starting at 60 again.
TEST(Scene2, RevealAfterAShortPictureKeepsItsFlashGoing) {
  // Phase 7 plays 5 frames (level 48 left), so the reveal opens at 45.
  SceneRig rig({{9, 10}, {10, 3}}, testing::scene2Pictures());
  playScene2(rig.show);
  EXPECT_EQ(testing::lowestComponent(rig.afterFirstFrameOf(kReveal).dac), 45);
}

// The terms of the k-th frame (1-based) of phase i, for the drifts it moves.
FrameTerms termsOfFrame(const SceneRig& rig, size_t phase, int k, uint8_t drifts) {
  // Frame k is drawn after k drift steps from the positions recorded at the phase start; only the
  // drifts in the mask take them. at() throws if the scene never reached the phase.
  return testing::termsOfFrame(rig.state.tables, rig.starts.at(phase).drifts, k, drifts);
}

bool sameRow(const uint8_t* a, const uint8_t* b, int r) {
  return std::equal(a + r * 320, a + r * 320 + 320, b + r * 320);
}

bool rowIsZero(const uint8_t* a, int r) {
  return std::all_of(a + r * 320, a + r * 320 + 320, [](uint8_t p) { return p == 0; });
}

// Phases 1 to 7 use up one frame each of order 10, which leaves the reveal 104 frames, enough for
// the 100th looked at here.
TEST(Scene2, RevealDrawsOneEvenRowMorePerFrame) {
  SceneRig rig({{10, 110}}, testing::scene2Pictures());
  playScene2(rig.show);
  const auto first = static_cast<size_t>(rig.starts.at(kReveal).retrace);
  for (int k : {1, 2, 50, 98, 99, 100}) {
    const uint8_t* shown = rig.shown.at(first + static_cast<size_t>(k)).pixels.data();
    std::array<uint8_t, 65536> field{};
    drawMovingXor(termsOfFrame(rig, kReveal, k, kDriftsXY), field.data());
    // The limit is inclusive: frame 1 shows rows 0 and 2, frame 50 rows 0 to 100. From frame 99 on
    // the last visible even row, 198, caps it.
    const int drawnTo = std::min(2 * k, 198);
    for (int r = 0; r < 200; r += 2) {
      if (r <= drawnTo)
        ASSERT_TRUE(sameRow(shown, field.data(), r)) << "frame " << k << " row " << r;
      else
        ASSERT_TRUE(rowIsZero(shown, r)) << "frame " << k << " row " << r;
    }
    for (int r = 1; r < 200; r += 2) ASSERT_TRUE(rowIsZero(shown, r)) << "frame " << k << " odd row " << r;
  }
}

TEST(Scene2, RevealWritesTheRowPastTheScreenFromItsHundredthFrame) {
  // The limit of frame k is 2k: 198 at frame 99, still on the screen, and 200 at frame 100, the
  // first to reach offset 200 * 320 = 64000.
  for (int frames : {99, 100}) {
    // Phases 1 to 7 take one frame each of order 10.
    SceneRig rig({{10, frames + 6}}, testing::scene2Pictures());
    rig.keepFrames = false;
    playScene2(rig.show);
    ASSERT_EQ(rig.framesPerPhase(rig.host.retraceCount())[kReveal], frames);
    // Later phases never write past the screen, so the reveal's last row 200 stays.
    const uint8_t* past = rig.pc.vga().frameBuffer() + 64000;
    FrameTerms last = termsOfFrame(rig, kReveal, frames, kDriftsXY);
    // Set by hand so that the expected field includes row 200. The 99-frame run does not use the
    // field: its row 200 must still be 0.
    last.revealLimit = 200;
    std::array<uint8_t, 65536> field{};
    scene2::drawRevealedXor(last, field.data());
    if (frames == 99)
      EXPECT_TRUE(std::all_of(past, past + 320, [](uint8_t p) { return p == 0; }));
    else
      EXPECT_TRUE(std::equal(past, past + 320, field.data() + 64000));
    EXPECT_TRUE(std::all_of(past + 320, past + 1536, [](uint8_t p) { return p == 0; }));
  }
}

// The cross-fade frames shown at song rows 0 and 63, each read right after
// its frame's retrace wait.
TEST(Scene2, CrossFadeFollowsTheSongRowOfItsFrame) {
  // A segment's third value is the song row. Frames 1 to 3 read row 0 and frames 4 to 7 row 63;
  // frame 8 comes after the script's end, where the row reads 0 again.
  SceneRig rig({{11, 9}, {12, 4, 0}, {12, 4, 63}}, testing::scene2Pictures());
  playScene2(rig.show);
  const auto first = static_cast<size_t>(rig.starts.at(kCrossFade).retrace);
  // Both halves of the fade move: driftX and driftY feed the XOR field, drift1 to drift3 the wave
  // sum. drift4 stands still until phase 12, so it is left out.
  const uint8_t drifts = kDriftsXY | kDrifts1to3;
  const int frames = rig.framesPerPhase(rig.host.retraceCount())[kCrossFade];
  ASSERT_EQ(frames, 8);
  for (int k = 1; k <= frames; ++k) {
    FrameTerms terms = termsOfFrame(rig, kCrossFade, k, drifts);
    // Frame k's retrace wait ends at retrace first + k.
    terms.songRow = testing::positionAt(rig.timeline, static_cast<int64_t>(first) + k).row;
    EXPECT_EQ(terms.songRow, k >= 4 && k <= 7 ? 63 : 0) << "frame " << k;
    std::array<uint8_t, 65536> expected{};
    scene2::drawCrossFade(terms, expected.data());
    const uint8_t* shown = rig.shown.at(first + static_cast<size_t>(k)).pixels.data();
    for (int r = 0; r < 200; r += 2) ASSERT_TRUE(sameRow(shown, expected.data(), r)) << "frame " << k;
  }
}

// The positions lie inside the drifts' ranges: pX below 640, pY below 400, p1 and p3 below 320, p2
// below 200. The terms keep a pointer to t, so t has to outlive them.
FrameTerms sampleTerms(const Tables& t, int songRow) {
  FrameTerms terms;
  terms.tables = &t;
  terms.pX = 517;
  terms.pY = 333;
  terms.p1 = 301;
  terms.p2 = 177;
  terms.p3 = 45;
  terms.songRow = songRow;
  return terms;
}

// At row 0 the wave sum's ceiling is 4 * 0 = 0 and the XOR field's is 255, which limits no byte.
// All 65536 bytes are compared, so both kernels must also leave the same bytes unwritten.
TEST(Scene2CrossFade, AtRow0ItIsTheCrossXorField) {
  Tables t;
  fillTables(t);
  std::array<uint8_t, 65536> fade{}, crossXor{};
  scene2::drawCrossFade(sampleTerms(t, 0), fade.data());
  drawMovingOffsetXor(sampleTerms(t, 0), crossXor.data());
  EXPECT_TRUE(fade == crossXor);
}

TEST(Scene2CrossFade, AtRow63TheXorPartIsAtMost3AndTheWaveSumWhole) {
  Tables t;
  fillTables(t);
  std::array<uint8_t, 65536> fade{}, waves{};
  scene2::drawCrossFade(sampleTerms(t, 63), fade.data());
  drawThreeWaveSum(sampleTerms(t, 63), waves.data());
  bool someXorBits = false;
  for (int r = 0; r < 200; r += 2)
    for (int x = 0; x < 320; ++x) {
      const int i = r * 320 + x;
      // The XOR part's ceiling is 255 - 4 * 63 = 3, so it can touch only bits 0 and 1. Setting
      // both on each side leaves the upper six bits, which must be the wave sum's own.
      ASSERT_EQ(fade[i] | 3, waves[i] | 3) << "x " << x << " r " << r;
      ASSERT_EQ(fade[i] & waves[i], waves[i]) << "x " << x << " r " << r;
      someXorBits |= fade[i] != waves[i];
    }
  EXPECT_TRUE(someXorBits);  // the XOR part is limited, not gone
}

TEST(Scene2CrossFade, CeilingsMoveByFourPerRow) {
  Tables t;
  fillTables(t);
  std::array<uint8_t, 65536> fade{}, waves{}, crossXor{};
  const int n = 20;
  scene2::drawCrossFade(sampleTerms(t, n), fade.data());
  drawThreeWaveSum(sampleTerms(t, n), waves.data());
  drawMovingOffsetXor(sampleTerms(t, n), crossXor.data());
  for (int r = 0; r < 200; r += 2)
    for (int x = 0; x < 320; ++x) {
      const int i = r * 320 + x;
      // At row 20 the ceilings are 80 for the wave sum and 175 for the XOR field. They add up to
      // 255 at any row, so the OR of the two limited values still fits a byte.
      const int w = std::min<int>(waves[i], 4 * n), q = std::min<int>(crossXor[i], 255 - 4 * n);
      ASSERT_EQ(fade[i], q | w) << "x " << x << " r " << r;
    }
}

class OddRowsWatch : public SceneRig {
 public:
  using SceneRig::SceneRig;
  void phaseStarted(int scene, int phase) override {
    SceneRig::phaseStarted(scene, phase);
    // phase counts from 1 here, so 8 is the reveal. The marks have to wait until then because the
    // picture phases before it fill the odd rows too.
    if (phase == 8) testing::markOddRows(pc.vga().frameBuffer());
  }
};

TEST(Scene2, OddRowsAreNotWrittenFromTheRevealOn) {
  OddRowsWatch rig(everyOrderFor(kSceneOrders, 3), testing::scene2Pictures());
  playScene2(rig.show);
  const auto reveal = static_cast<size_t>(rig.starts.at(kReveal).retrace);
  // Frame k of a phase is at retrace start + k, so the reveal's first frame, the first with marks,
  // is at reveal + 1.
  for (size_t k = reveal + 1; k < rig.shown.size(); ++k)
    ASSERT_TRUE(testing::oddRowsMarked(rig.shown[k].pixels.data())) << "retrace " << k;
  // No retrace wait follows the last frame, so it is not in rig.shown and has to be read from the
  // frame buffer.
  EXPECT_TRUE(testing::oddRowsMarked(rig.pc.vga().frameBuffer()));
}

TEST(Scene2, PicturePhasesShowTheirPictureAndMoveNoDrift) {
  SceneRig rig(everyOrderFor(kSceneOrders, 4), testing::scene2Pictures());
  playScene2(rig.show);
  const auto& s = rig.starts;
  for (size_t i : {4u, 5u, 6u}) {
    // Each start records the drifts before the phase's first frame, so equal values at two
    // successive starts mean that the phase between them moved nothing.
    EXPECT_TRUE(same(s[i].drifts.x, s[i + 1].drifts.x) && same(s[i].drifts.y, s[i + 1].drifts.y) &&
                same(s[i].drifts.d1, s[i + 1].drifts.d1))
        << "phase " << i + 1;
    std::array<uint8_t, 65536> picture{};
    loadPicture(rig.pc.files(), "Vantrel.00" + std::to_string(i + 1), picture.data());
    const uint8_t* shown = rig.afterFirstFrameOf(i).pixels.data();
    EXPECT_TRUE(std::equal(shown, shown + 64000, picture.data())) << "phase " << i + 1;
  }
}

// s[i] holds the drifts at the start of phase i + 1. Equal values in s[a] and s[b] show that
// phases a + 1 to b left a drift where it was.
TEST(Scene2, DriftsMoveOnlyInTheirPhases) {
  SceneRig rig(everyOrderFor(kSceneOrders, 6), testing::scene2Pictures());
  rig.keepFrames = false;
  playScene2(rig.show);
  const auto& s = rig.starts;
  ASSERT_EQ(s.size(), size_t(kPhases));
  // drift1..drift4 stand still until the cross-fade; drift4 until phase 12.
  EXPECT_TRUE(same(s[0].drifts.d1, s[9].drifts.d1) && same(s[0].drifts.d3, s[9].drifts.d3));
  EXPECT_FALSE(same(s[9].drifts.d1, s[10].drifts.d1));
  EXPECT_TRUE(same(s[0].drifts.d4, s[11].drifts.d4));
  EXPECT_FALSE(same(s[11].drifts.d4, s[12].drifts.d4));
  // driftX and driftY move up to the cross-fade and stay where it left them.
  EXPECT_FALSE(same(s[9].drifts.x, s[10].drifts.x));
  // Comparing with the state after the scene covers phases 11 to 17, including the last, which no
  // later start follows.
  EXPECT_TRUE(same(s[10].drifts.x, rig.state.driftX) && same(s[10].drifts.y, rig.state.driftY));
}

TEST(Scene2, SlowModeChangesNeitherPicturesNorColours) {
  auto play = [](int16_t slowMode) {
    SceneRig rig({{7, 3}, {8, 3}, {9, 3}}, testing::scene2Pictures());
    rig.state.slowMode = slowMode;
    playScene2(rig.show);
    return rig.shown;
  };
  const auto plain = play(0), slow = play(kTrue);
  // Equal counts also show that slow mode takes no extra retraces; without that, frames of the
  // same index could not be compared.
  ASSERT_EQ(plain.size(), slow.size());
  for (size_t k = 0; k < plain.size(); ++k) {
    ASSERT_TRUE(plain[k].pixels == slow[k].pixels) << "retrace " << k;
    ASSERT_TRUE(plain[k].dac == slow[k].dac) << "retrace " << k;
  }
}

TEST(Scene2, LeavesTheStoreRotatedOncePerFrame) {
  SceneRig rig(everyOrderFor(kSceneOrders, 5), testing::scene2Pictures());
  rig.keepFrames = false;
  // A copy, taken before the scene rotates the store in place. With one retrace per frame, the
  // retrace count is the number of rotations expected.
  const SavedPalette atEntry = rig.state.palette;
  playScene2(rig.show);
  EXPECT_TRUE(testing::samePalette(rig.state.palette, testing::rotated(atEntry, rig.host.retraceCount())));
}

}  // namespace
}  // namespace vantrel
