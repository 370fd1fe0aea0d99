// SPDX-License-Identifier: GPL-2.0-or-later
// Scene 4's XOR plasmas, product-masked patterns and grid-OR plasma
// against slow references written pixel by pixel: each kernel alone over
// drift positions from 0 to their limits (318 for drift2 and drift4 where
// the wide XOR plasma lets them run), and every frame the scene draws.
#include <gtest/gtest.h>

#include "scenes/moving_patterns.h"
#include "scenes/scene4_patterns.h"
#include "scenes/scenes.h"
#include "support/reference_checks.h"

namespace vantrel {
namespace {

using testing::cos200;
using testing::cos320;
using testing::KernelCase;
using testing::kMoves1to4;
using testing::kMovesXY;
using testing::Painter;
using testing::Word;

// m = (x r) AND 320.
Word productMask(Word x, Word r) { return (x * r) & 320; }

// The row waves use the 320-step table as well, which is why drift2 and drift4 may run to 318
// here; r + p2 then reaches 198 + 318 = 516. e stands on both sides of the XOR and does not
// cancel, since it is added before the XOR.
Word wideXorPlasma(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word a = cos320(t, r + f.p2), b = cos320(t, Word(f.p4) + r) + cos320(t, Word(f.p1) + r);
  const Word e = cos320(t, Word(f.p3) + x);
  return (cos320(t, x + f.p1) + e + a) ^ (b + e);
}

// The row waves come from the 200-step table, so p2 and p4 have to be back within 198. Each side
// also takes the other side's column drift, p3 or p1, as a frame-wide term.
Word narrowXorPlasma(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word a = cos200(t, r + f.p2) + cos320(t, f.p3), b = cos200(t, Word(f.p4) + r) + cos320(t, f.p1);
  return (cos320(t, x + f.p1) + a) ^ (cos320(t, Word(f.p3) + x) + b);
}

Word anchoredXorPlasma(const Tables& t, const FrameTerms& f, Word x, Word r) {
  // Both are the same for the whole frame. p2 and p3 enter P, p1 and p3 enter Q; p4 is not used at
  // all.
  const Word P = cos200(t, f.p2) + cos320(t, f.p3), Q = cos320(t, f.p1) + cos320(t, f.p3);
  const Word a = cos200(t, r) + P, b = cos200(t, Word(f.p2) + r) + Q;
  // One wave on each axis stands still: cos200(r) on the left side and cos320(x) on the right.
  // Only their partners, with p1 and p2, travel across the screen.
  return (cos320(t, x + f.p1) + a) ^ (cos320(t, x) + b);
}

Word productMaskedRipple(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word a = cos200(t, r + f.p2) + cos320(t, f.p1);
  // 320 is 256 + 64, so the mask yields only 0, 64, 256 or 320. At x 10, r 8 the product 80 gives
  // 64 and the wave is read at 74, a jump that breaks up the ripple. The index goes up to 320 +
  // 319 = 639.
  return cos320(t, productMask(x, r) + x) + a;
}

// The same m shifts three lookups, by column, by row and by p1. p3 only raises or lowers the whole
// frame, and p2 and p4 are not read.
Word productMaskedSum(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word m = productMask(x, r);
  return cos320(t, m + x) + cos320(t, m + r) + cos320(t, Word(f.p1) + m) + cos320(t, f.p3);
}

Word gridOrPlasma(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word tenR = Word(10) * r, a = cos320(t, Word(f.p3) + r) + cos200(t, f.p2), b = cos320(t, Word(f.p1) + r);
  const Word w = cos320(t, x + r), s = cos320(t, Word(f.p1) + x) + cos320(t, Word(f.p3) + x);
  // The multiplication binds tighter than the XOR, so the grid is (10 x) ^ (10 r): x 3, r 2 give
  // 30 ^ 20 = 10. s goes into the ORed sum and into the outer XOR, so the brackets must stay as
  // they are.
  return ((Word(10) * x ^ tenR) | (b + s)) ^ (s + a + w);
}

// The last three painters belong to kernels shared with other scenes. They are not in the kernel
// cases below and are checked only through phases 10 to 13.
const Painter kWide = testing::evenRows(wideXorPlasma), kNarrow = testing::evenRows(narrowXorPlasma),
              kAnchored = testing::evenRows(anchoredXorPlasma), kRipple = testing::evenRows(productMaskedRipple),
              kMaskedSum = testing::evenRows(productMaskedSum), kGridOr = testing::evenRows(gridOrPlasma),
              kMovingXor = testing::evenRows(testing::xorField),
              kMovingProduct = testing::evenRows(testing::productField),
              kMovingOffsetXor = testing::evenRows(testing::crossXorField);

class Scene4Kernels : public ::testing::TestWithParam<KernelCase> {};

TEST_P(Scene4Kernels, KernelDrawsWhatTheReferenceDraws) { testing::expectKernelMatchesReference(GetParam()); }

// The wide plasma's trailing values are two unused masks and the limit for drift2 and drift4,
// raised to 318. The other cases keep the default limit.
INSTANTIATE_TEST_SUITE_P(Kernels, Scene4Kernels,
                         ::testing::Values(KernelCase{"WideXorPlasma", scene4::drawWideXorPlasma, kWide, 0, 0, 318},
                                           KernelCase{"NarrowXorPlasma", scene4::drawNarrowXorPlasma, kNarrow},
                                           KernelCase{"AnchoredXorPlasma", scene4::drawAnchoredXorPlasma, kAnchored},
                                           KernelCase{"ProductMaskedRipple", scene4::drawProductMaskedRipple, kRipple},
                                           KernelCase{"ProductMaskedSum", scene4::drawProductMaskedSum, kMaskedSum},
                                           KernelCase{"GridOrPlasma", scene4::drawGridOrPlasma, kGridOr}),
                         ::testing::PrintToStringParamName());

// The fifteen phases: drifts with their limits, and what each draws.
const testing::DriftLimits kWideDrifts{.d1 = 318, .d2 = 318, .d3 = 318, .d4 = 318};
// Phases 1 and 2 alone use the wide limits. From phase 3 on, a drift2 or drift4 beyond the narrow
// limit has to restart.
const std::vector<testing::PhaseDefinition> kPhases = {
    {.phase = 1, .pattern = kWide, .drifts = kWideDrifts},
    {.phase = 2, .pattern = kWide, .drifts = kWideDrifts},
    {.phase = 3, .pattern = kNarrow, .drifts = kMoves1to4},
    {.phase = 4, .pattern = kNarrow, .drifts = kMoves1to4},
    {.phase = 5, .pattern = kAnchored, .drifts = kMoves1to4},
    {.phase = 6, .pattern = kAnchored, .drifts = kMoves1to4},
    {.phase = 7, .pattern = kRipple, .drifts = kMoves1to4},
    {.phase = 8, .pattern = kRipple, .drifts = kMoves1to4},
    {.phase = 9, .pattern = kMaskedSum, .drifts = kMoves1to4},
    {.phase = 10, .pattern = kMovingXor, .drifts = kMovesXY},
    {.phase = 11, .pattern = kMovingProduct, .drifts = kMovesXY},
    {.phase = 12, .pattern = kMovingOffsetXor, .drifts = kMovesXY},
    {.phase = 13, .pattern = kMovingOffsetXor, .drifts = kMovesXY},
    {.phase = 14, .pattern = kGridOr, .drifts = kMoves1to4},
    {.phase = 15, .pattern = kGridOr, .drifts = kMoves1to4},
};

TEST(Scene4Reference, EveryFrameOfEveryPhaseMatchesTheReference) {
  std::vector<testing::Segment> song;
  for (uint8_t order = 35; order <= 49; ++order) song.push_back({order, 3});
  testing::SceneRig rig(song);
  // drift2 and drift4 just below 198: the wide phases carry them past it,
  // the first narrow frame restarts them. The others close to their limits.
  testing::placeDrifts(rig.state, {.x = 634, .y = 392, .d1 = 312, .d2 = 196, .d3 = 308, .d4 = 194});
  // The scene runs only after the drifts are placed, as the wide phases must start just below 198
  // to carry drift2 and drift4 over it within their few frames.
  testing::expectFramesAsDefined(rig, playScene4, 4, kPhases);
}

}  // namespace
}  // namespace vantrel
