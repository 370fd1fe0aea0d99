// SPDX-License-Identifier: GPL-2.0-or-later
// Scene 3's wave-table patterns against slow references written pixel by
// pixel: each kernel alone, under each mask its phases give it, over drift
// positions from 0 to their limits and scroll offsets of both signs; and
// every frame the scene draws.
#include <gtest/gtest.h>

#include "scenes/moving_patterns.h"
#include "scenes/scene3_patterns.h"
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
using testing::sin200;
using testing::sin320;
using testing::Word;

// pf and g depend on the drifts alone and are the same for the whole frame; a and b change by row,
// the two remaining waves by column. The drift sums reach 198 + 198 = 396 and 318 + 318 = 636,
// well past one wave period.
Word twinWaveXor(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word pf = sin200(t, Word(f.p2) + f.p4) + sin320(t, Word(f.p1) + f.p3);
  const Word g = cos200(t, Word(f.p2) + f.p4);
  const Word a = sin200(t, r + f.p2) + pf, b = cos200(t, r + f.p2) + g;
  return (sin320(t, x + f.p1) + a) ^ (cos320(t, x + f.p3) + b);
}

// The diagonal wave w is added on both sides of the XOR and does not cancel: with w = 1, (1 + 1) ^
// (0 + 1) is 3, while 1 ^ 0 is 1. It may not be factored out.
Word diagonalXor(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word a = sin200(t, r + f.p2), b = cos200(t, r + f.p4);
  const Word w = cos320(t, x + r);
  return (w + sin320(t, x + f.p3) + a) ^ (cos320(t, x + f.p1) + b + w);
}

// The row terms of the bit-3 coincidence and the triple OR.
Word crossedA(const Tables& t, const FrameTerms& f, Word r) { return sin200(t, r + f.p2) + sin320(t, f.p3); }
// The mirror of crossedA: the row wave takes p4 instead of p2, and the frame-wide term p1 instead
// of p3. The patterns using them pair a with x + p1 and b with x + p3, so each sum depends on both
// p1 and p3.
Word crossedB(const Tables& t, const FrameTerms& f, Word r) { return cos200(t, r + f.p4) + cos320(t, f.p1); }

// Only bit 3 of each sum counts, and both must have it: sums 12 and 9 give 8, sums 12 and 7 give
// 0. No other value can come out.
Word bit3Coincidence(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word a = crossedA(t, f, r), b = crossedB(t, f, r), w = cos320(t, x + r);
  return ((sin320(t, x + f.p1) + a + w) & 8) & ((cos320(t, x + f.p3) + b + w) & 8);
}

// The row terms of the split-bit field, the checker-masked split and the
// product-gated bit.
Word splitA(const Tables& t, const FrameTerms& f, Word r) { return sin200(t, r + f.p2); }
// Unlike the crossed terms, splitA and splitB have no frame-wide part, only a row wave.
Word splitB(const Tables& t, const FrameTerms& f, Word r) { return sin200(t, r + f.p4); }

// The diagonal wave goes into the second sum only. The masks 8 and 7 share no bit, so the OR
// merges without mixing: sums 13 and 6 give 8 | 6 = 14 under 8/7, but 5 | 0 = 5 under 7/8.
Word splitBitField(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word a = splitA(t, f, r), b = splitB(t, f, r);
  return ((sin320(t, x + f.p1) + a) & f.mask1) | ((sin320(t, x + f.p3) + sin320(t, x + r) + b) & f.mask2);
}

// r ^ x gates the low three bits of the first sum: at x 5, r 2 it is 7 and lets all three through,
// at x 4, r 4 it is 0 and leaves only bit 3 of the second sum.
Word checkerMaskedSplit(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word a = splitA(t, f, r), b = splitB(t, f, r), w = sin320(t, x + r);
  return ((sin320(t, x + f.p1) + a + w) & (r ^ x) & 7) | ((sin320(t, x + f.p3) + w + b) & 8);
}

// m is the phase's mask1.
Word productGatedBit(const Tables& t, const FrameTerms& f, Word x, Word r) {
  // Both sums use the same mask, and the product must have that bit as well. With m = 8, x 4 and r
  // 2 give 8 and let the bit through, while x 2 and r 2 give 4 and force 0. mask2 plays no part.
  const Word a = splitA(t, f, r), b = splitB(t, f, r), m = f.mask1;
  return (((sin320(t, x + f.p1) + a) & m) | ((sin320(t, x + f.p3) + sin320(t, x + r) + b) & m)) & (x * r);
}

// ORing in the product can only add bits. Along row 0 and column 0 it is 0, so the two wave sums
// show there unchanged.
Word tripleOr(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word a = crossedA(t, f, r), b = crossedB(t, f, r), w = cos320(t, x + r);
  return (sin320(t, x + f.p1) + a + w) | (cos320(t, x + f.p3) + b + w) | (x * r);
}

// The scroll offset moves only the x ^ s grid; the waves stay tied to r. At +2 a frame, row r
// shows the grid that row r + 2 had a frame earlier, so the grid climbs one even row.
Word scrollingXor(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word s = r + f.scroll, a = cos200(t, r + f.p2) + cos320(t, f.p1);
  return (cos320(t, x + f.p1) + cos320(t, x + r) + a) ^ x ^ s;
}

// Here the grid is ORed with the waves, not XORed, and there is no diagonal wave. p3 and p4 enter
// only as frame-wide terms, so they shift the wave level without moving its shape.
Word scrollingOr(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word s = r + f.scroll, a = cos200(t, r + f.p2) + cos320(t, f.p3) + cos200(t, f.p4);
  return (x ^ s) | (cos320(t, x + f.p1) + a);
}

// kPhases below is built from these painters while the program starts. Objects in one file are
// initialized in the order they are defined, so these have to stay above it.
const Painter kTwinWaveXor = testing::evenRows(twinWaveXor), kDiagonalXor = testing::evenRows(diagonalXor),
              kBit3 = testing::evenRows(bit3Coincidence), kSplitBit = testing::evenRows(splitBitField),
              kChecker = testing::evenRows(checkerMaskedSplit), kGated = testing::evenRows(productGatedBit),
              kMovingProduct = testing::evenRows(testing::productField), kTripleOr = testing::evenRows(tripleOr),
              kScrollingXor = testing::evenRows(scrollingXor), kScrollingOr = testing::evenRows(scrollingOr);

class Scene3Kernels : public ::testing::TestWithParam<KernelCase> {};

// Runs once per KernelCase. The numbers after a case's painter are mask1 and mask2; kernels that
// read no mask leave them out.
TEST_P(Scene3Kernels, KernelDrawsWhatTheReferenceDraws) { testing::expectKernelMatchesReference(GetParam()); }

// The masked patterns under each pair of masks their phases use.
INSTANTIATE_TEST_SUITE_P(Kernels, Scene3Kernels,
                         ::testing::Values(KernelCase{"TwinWaveXor", scene3::drawTwinWaveXor, kTwinWaveXor},
                                           KernelCase{"DiagonalXor", scene3::drawDiagonalXor, kDiagonalXor},
                                           KernelCase{"Bit3Coincidence", scene3::drawBit3Coincidence, kBit3},
                                           KernelCase{"SplitBitField8And7", scene3::drawSplitBitField, kSplitBit, 8, 7},
                                           KernelCase{"SplitBitField7And8", scene3::drawSplitBitField, kSplitBit, 7, 8},
                                           KernelCase{"CheckerMaskedSplit", scene3::drawCheckerMaskedSplit, kChecker},
                                           KernelCase{"ProductGatedBit8", scene3::drawProductGatedBit, kGated, 8},
                                           KernelCase{"ProductGatedBit16", scene3::drawProductGatedBit, kGated, 16},
                                           KernelCase{"TripleOr", scene3::drawTripleOr, kTripleOr},
                                           KernelCase{"ScrollingXor", scene3::drawScrollingXor, kScrollingXor},
                                           KernelCase{"ScrollingOr", scene3::drawScrollingOr, kScrollingOr}),
                         ::testing::PrintToStringParamName());

// The fifteen phases: drifts with their limits, masks, the scroll offset.
const std::vector<testing::PhaseDefinition> kPhases = {
    {.phase = 1, .pattern = kTwinWaveXor, .drifts = kMoves1to4},
    {.phase = 2, .pattern = kTwinWaveXor, .drifts = kMoves1to4},
    {.phase = 3, .pattern = kDiagonalXor, .drifts = kMoves1to4},
    {.phase = 4, .pattern = kBit3, .drifts = kMoves1to4},
    {.phase = 5, .pattern = kSplitBit, .drifts = kMoves1to4, .mask1 = 8, .mask2 = 7},
    {.phase = 6, .pattern = kSplitBit, .drifts = kMoves1to4, .mask1 = 7, .mask2 = 8},
    {.phase = 7, .pattern = kChecker, .drifts = kMoves1to4},
    {.phase = 8, .pattern = kGated, .drifts = kMoves1to4, .mask1 = 8},
    {.phase = 9, .pattern = kGated, .drifts = kMoves1to4, .mask1 = 16},
    {.phase = 10, .pattern = kMovingProduct, .drifts = kMovesXY},
    {.phase = 11, .pattern = kMovingProduct, .drifts = kMovesXY},
    {.phase = 12, .pattern = kTripleOr, .drifts = kMoves1to4},
    {.phase = 13, .pattern = kScrollingXor, .drifts = kMoves1to4, .resetScroll = true, .scrollStep = 2},
    {.phase = 14, .pattern = kScrollingXor, .drifts = kMoves1to4, .scrollStep = -2},
    {.phase = 15, .pattern = kScrollingOr, .drifts = kMoves1to4, .scrollStep = 2},
};

TEST(Scene3Reference, EveryFrameOfEveryPhaseMatchesTheReference) {
  // Three frames an order; order 32 longer than 33, so t ends positive.
  std::vector<testing::Segment> song;
  // One order per phase. Phase 13 adds 2 in each of 5 frames and phase 14 takes 2 off in each of
  // 3, so phase 15 takes over an offset of 10 - 6 = 4.
  for (uint8_t order = 20; order <= 34; ++order) song.push_back({order, order == 32 ? 5 : 3});
  testing::SceneRig rig(song);
  // Close to their limits, so that each drift restarts during the scene.
  testing::placeDrifts(rig.state, {.x = 636, .y = 394, .d1 = 314, .d2 = 192, .d3 = 300, .d4 = 186});
  // The offset is reset only in phase 13 and carried through 14 and 15, so a wrong step in one
  // phase also shows in those after it.
  testing::expectFramesAsDefined(rig, playScene3, 3, kPhases);
}

}  // namespace
}  // namespace vantrel
