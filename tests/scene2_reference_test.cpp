// SPDX-License-Identifier: GPL-2.0-or-later
// Scene 2's coordinate fields, reveal, cross-fade and wave sums against
// slow references written pixel by pixel: each kernel alone over drift
// positions from 0 to their limits, and every frame the scene draws.
#include <gtest/gtest.h>

#include "scenes/moving_patterns.h"
#include "scenes/scene2_fields.h"
#include "scenes/scenes.h"
#include "support/reference_checks.h"

namespace vantrel {
namespace {

using testing::cos200;
using testing::cos320;
using testing::KernelCase;
using testing::kMoves1to3;
using testing::kMoves1to4;
using testing::kMovesXY;
using testing::Painter;
using testing::sin200;
using testing::sin320;
using testing::u;
using testing::v;
using testing::Word;

// ORs the product with the XOR of the same two coordinates: 4 and 6 give 24 | 2 = 26. One
// coordinate is looked up by column, the other by row.
Word productOrField(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word uu = u(t, f, x), vv = v(t, f, r);
  return (uu * vv) | (vv ^ uu);
}

// The XOR field on the even rows r <= m only.
void paintRevealedXor(const FrameTerms& f, uint8_t* window) {
  // The reveal limit is passed on as it stands and counts as the last row: a limit of 4 paints
  // rows 0, 2 and 4. Row 200 would start at 200 * 320 = 64000, just past the shown pixels.
  testing::paintEvenRows(testing::xorField, f, window, f.revealLimit);
}

// The wave-table terms.
Word t1(const Tables& t, const FrameTerms& f, Word x) { return cos320(t, x + f.p1); }
Word t2(const Tables& t, const FrameTerms& f, Word x) { return cos320(t, Word(f.p3) + x); }
// Depends on x + r alone, so it is equal along a diagonal (column 10 of row 4 and column 12 of row
// 2 both look up 14) and, taking nothing from the frame terms, stays the same from frame to frame.
// Within the shown even rows the index reaches 319 + 198 = 517, so the lookup has to accept values
// well past 319.
Word t3(const Tables& t, Word x, Word r) { return cos320(t, x + r); }
// Varies by row only, as t5 does, so each adds one value to a whole row.
Word t4(const Tables& t, const FrameTerms& f, Word r) { return cos200(t, r + f.p2); }
Word t5(const Tables& t, const FrameTerms& f, Word r) { return cos200(t, Word(f.p4) + r); }
// Uses neither column nor row: a single value per frame that moves the level of the whole picture.
Word t6(const Tables& t, const FrameTerms& f) { return cos320(t, f.p3); }

// The three-wave sum limited to 4n, the cross-XOR field to 255 - 4n, ORed.
Word crossFade(const Tables& t, const FrameTerms& f, Word x, Word r) {
  // The two ceilings add up to 255. Song row 0 gives 0 and 255, so only the XOR field shows; row
  // 33 gives 132 and 123; row 63 gives 252 and 3. A row of 64 would take the second ceiling below
  // zero.
  const Word waveCeiling = 4 * f.songRow, xorCeiling = 255 - 4 * f.songRow;
  // The sum is cut to a byte before it is limited, and the order matters: at song row 33 a sum of
  // 300 becomes 44 and stays under the ceiling of 132, whereas limiting first would give 132.
  Word w = (t1(t, f, x) + t2(t, f, x) + t4(t, f, r)) & 255;
  if (w > waveCeiling) w = waveCeiling;
  Word q = testing::crossXorField(t, f, x, r) & 255;
  if (q > xorCeiling) q = xorCeiling;
  return q | w;
}

// The fullest of the wave sums. The next two each leave terms out: fourWaveSum lacks t5, and
// plainDiagonalSum lacks t2 as well.
Word fiveWaveSum(const Tables& t, const FrameTerms& f, Word x, Word r) {
  return t1(t, f, x) + t2(t, f, x) + t3(t, x, r) + t4(t, f, r) + t5(t, f, r);
}

Word fourWaveSum(const Tables& t, const FrameTerms& f, Word x, Word r) {
  return t1(t, f, x) + t2(t, f, x) + t3(t, x, r) + t4(t, f, r);
}

Word plainDiagonalSum(const Tables& t, const FrameTerms& f, Word x, Word r) {
  return t1(t, f, x) + t3(t, x, r) + t4(t, f, r);
}

// Without t3 nothing here depends on column and row together; t6 only shifts the level.
Word twoWaveSum(const Tables& t, const FrameTerms& f, Word x, Word r) { return t1(t, f, x) + t4(t, f, r) + t6(t, f); }

// Each side adds its column wave to its row wave first, and the two sums are then XORed: (10 + 5)
// ^ (7 + 1) = 15 ^ 8 = 7. The left side is all sines, the right all cosines.
Word sineXorField(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word s = sin200(t, r + f.p2), c = cos200(t, Word(f.p4) + r);
  return (sin320(t, x + f.p1) + s) ^ (cos320(t, Word(f.p3) + x) + c);
}

// evenRows turns a per-pixel function into a painter of whole frames. The kernel cases and the
// phase table draw on the same painters, so a change to one formula moves both tests. They must
// stay above kPhases, which is initialised from them in file order.
const Painter kXor = testing::evenRows(testing::xorField), kProduct = testing::evenRows(testing::productField),
              kCrossXor = testing::evenRows(testing::crossXorField), kProductOr = testing::evenRows(productOrField),
              kCrossFade = testing::evenRows(crossFade), kThreeWave = testing::evenRows(testing::threeWaveSum),
              kDiagonal = testing::evenRows(testing::diagonalSum), kFiveWave = testing::evenRows(fiveWaveSum),
              kFourWave = testing::evenRows(fourWaveSum), kPlainDiagonal = testing::evenRows(plainDiagonalSum),
              kTwoWave = testing::evenRows(twoWaveSum), kSineXor = testing::evenRows(sineXorField);

class Scene2Kernels : public ::testing::TestWithParam<KernelCase> {};

// Runs a kernel apart from the scene. When this passes and the frame test fails, look at what the
// phase does around the kernel, such as its drifts or song cues.
TEST_P(Scene2Kernels, KernelDrawsWhatTheReferenceDraws) { testing::expectKernelMatchesReference(GetParam()); }

// The fields are positional: name, kernel, reference. kThreeWave and kDiagonal have no case here
// and are used in this file through phases 11 and 12 only.
INSTANTIATE_TEST_SUITE_P(Kernels, Scene2Kernels,
                         ::testing::Values(KernelCase{"XorField", drawMovingXor, kXor},
                                           KernelCase{"ProductField", drawMovingProduct, kProduct},
                                           KernelCase{"CrossXorField", drawMovingOffsetXor, kCrossXor},
                                           KernelCase{"ProductOrField", scene2::drawProductOr, kProductOr},
                                           KernelCase{"RevealedXor", scene2::drawRevealedXor, paintRevealedXor},
                                           KernelCase{"CrossFade", scene2::drawCrossFade, kCrossFade},
                                           KernelCase{"FiveWaveSum", scene2::drawFiveWaveSum, kFiveWave},
                                           KernelCase{"FourWaveSum", scene2::drawFourWaveSum, kFourWave},
                                           KernelCase{"PlainDiagonalSum", scene2::drawPlainDiagonalSum, kPlainDiagonal},
                                           KernelCase{"TwoWaveSum", scene2::drawTwoWaveSum, kTwoWave},
                                           KernelCase{"SineXorField", scene2::drawSineXor, kSineXor}),
                         ::testing::PrintToStringParamName());

// The seventeen phases: drifts with their limits, and what each draws.
const testing::DriftLimits kXYAnd1to3{.x = 638, .y = 398, .d1 = 318, .d2 = 198, .d3 = 318};
// The terms a pattern reads do not tell which drifts move: phases 14 to 16 use fewer waves than
// phase 13 but list the same drifts. Phase 10 needs both sets, as it mixes the cross-XOR field
// with waves, and it is the one phase marked as reading the song row.
const std::vector<testing::PhaseDefinition> kPhases = {
    {.phase = 1, .pattern = kXor, .drifts = kMovesXY},
    {.phase = 2, .pattern = kProduct, .drifts = kMovesXY},
    {.phase = 3, .pattern = kCrossXor, .drifts = kMovesXY},
    {.phase = 4, .pattern = kProductOr, .drifts = kMovesXY},
    {.phase = 5, .picture = true},
    {.phase = 6, .picture = true},
    {.phase = 7, .picture = true},
    {.phase = 8, .pattern = paintRevealedXor, .drifts = kMovesXY, .reveal = true},
    {.phase = 9, .pattern = kCrossXor, .drifts = kMovesXY},
    {.phase = 10, .pattern = kCrossFade, .drifts = kXYAnd1to3, .readsSongRow = true},
    {.phase = 11, .pattern = kThreeWave, .drifts = kMoves1to3},
    {.phase = 12, .pattern = kDiagonal, .drifts = kMoves1to4},
    {.phase = 13, .pattern = kFiveWave, .drifts = kMoves1to4},
    {.phase = 14, .pattern = kFourWave, .drifts = kMoves1to4},
    {.phase = 15, .pattern = kPlainDiagonal, .drifts = kMoves1to4},
    {.phase = 16, .pattern = kTwoWave, .drifts = kMoves1to4},
    {.phase = 17, .pattern = kSineXor, .drifts = kMoves1to4},
};

// Checks what single kernels cannot show: that each phase picks the right pattern, moves its own
// drifts and changes over when the song says.
TEST(Scene2Reference, EveryFrameOfEveryPhaseMatchesTheReference) {
  // Phases 1 and 3 end at song row 31; the reveal runs past its hundredth
  // frame, where row 200 is written too; the cross-fade sees rows 0, 33, 63.
  std::vector<testing::Segment> song = {{5, 2}, {5, 1, 31}, {5, 2},    {6, 2},  {6, 1, 31}, {6, 2},      {7, 2},
                                        {8, 2}, {9, 2},     {10, 102}, {11, 3}, {12, 2, 0}, {12, 2, 33}, {12, 2, 63}};
  // Seven orders of three retrace periods each, one for each of phases 11 to 17.
  for (uint8_t order = 13; order <= 19; ++order) song.push_back({order, 3});
  testing::SceneRig rig(song, testing::picturesIn("scene2_reference", {"VANTREL.005", "VANTREL.006", "VANTREL.007"}));
  // Close to their limits, so that each drift restarts during the scene.
  testing::placeDrifts(rig.state, {.x = 634, .y = 390, .d1 = 310, .d2 = 192, .d3 = 312, .d4 = 180});
  // Plays the scene, so the song, pictures and drift positions must all be in place before this
  // call.
  testing::expectFramesAsDefined(rig, playScene2, 2, kPhases);
}

}  // namespace
}  // namespace vantrel
