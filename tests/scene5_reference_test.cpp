// SPDX-License-Identifier: GPL-2.0-or-later
// Scene 5's interference fields against slow references written pixel by
// pixel: each kernel alone over drift positions from 0 to their limits,
// and every frame the scene draws, the closing picture standing still.
#include <gtest/gtest.h>

#include "scenes/scene5_fields.h"
#include "scenes/scenes.h"
#include "scenes/wave_sums.h"
#include "support/reference_checks.h"

namespace vantrel {
namespace {

using testing::cos200;
using testing::cos320;
using testing::KernelCase;
using testing::kMoves1to3;
using testing::Painter;
using testing::sin200;
using testing::sin320;
using testing::Word;

// The diagonal wave w is part of both operands and has to be added before the AND, which keeps a
// bit only where both finished sums have it. The left sum takes its other waves from the sine
// tables, the right one from the cosine table.
Word andField(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word a = sin200(t, r + f.p2) + sin320(t, f.p3), b = cos320(t, Word(f.p3) + r) + cos320(t, f.p1);
  const Word w = cos320(t, x + r);
  return (w + sin320(t, Word(f.p1) + x) + a) & (cos320(t, Word(f.p3) + x) + b + w);
}

Word checkerField(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word a = cos320(t, r + f.p3) + cos200(t, f.p2);
  // m can only be 0, 64, 256 or 320, so cos320 of it gives at most four values to OR into r ^ x.
  // At x = 20, r = 16 the product is 320, m is 320 and r ^ x is 4.
  const Word m = (x * r) & 320;
  return ((r ^ x) | cos320(t, m)) ^ (cos320(t, Word(f.p1) + x) + cos320(t, x + r) + a);
}

Word orField(const Tables& t, const FrameTerms& f, Word x, Word r) {
  // The square is cut to its low eight bits: row 16 gives 256 and k = 0, row 20 gives 400 and k =
  // 144. On even rows k repeats every 64 rows, since 128r + 4096 is then a multiple of 256.
  const Word k = (r * r) & 255;
  const Word a = cos200(t, Word(f.p2) + r) + cos320(t, f.p3), b = cos320(t, Word(f.p1) + r) + cos320(t, k);
  const Word d = cos320(t, x + r) + cos320(t, Word(f.p1) + x);
  // d is shared by both sums but can't be taken out of the OR, as its carries differ with b and a.
  return (d + b) | (a + d);
}

// The last two formulas come from the shared references. All five painters serve twice, for the
// kernels alone and for the phases of the scene.
const Painter kAnd = testing::evenRows(andField), kChecker = testing::evenRows(checkerField),
              kOr = testing::evenRows(orField), kThreeWave = testing::evenRows(testing::threeWaveSum),
              kDiagonal = testing::evenRows(testing::diagonalSum);

class Scene5Kernels : public ::testing::TestWithParam<KernelCase> {};

TEST_P(Scene5Kernels, KernelDrawsWhatTheReferenceDraws) { testing::expectKernelMatchesReference(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Kernels, Scene5Kernels,
                         ::testing::Values(KernelCase{"AndField", scene5::drawAndField, kAnd},
                                           KernelCase{"CheckerField", scene5::drawCheckerField, kChecker},
                                           KernelCase{"OrField", scene5::drawOrField, kOr},
                                           KernelCase{"ThreeWaveSum", drawThreeWaveSum, kThreeWave},
                                           KernelCase{"DiagonalSum", drawDiagonalSum, kDiagonal}),
                         ::testing::PrintToStringParamName());

// The twelve phases: eleven fields moved by drift1 to drift3, then the
// closing picture.
const std::vector<testing::PhaseDefinition> kPhases = {
    {.phase = 1, .pattern = kAnd, .drifts = kMoves1to3},
    {.phase = 2, .pattern = kAnd, .drifts = kMoves1to3},
    {.phase = 3, .pattern = kChecker, .drifts = kMoves1to3},
    {.phase = 4, .pattern = kChecker, .drifts = kMoves1to3},
    {.phase = 5, .pattern = kOr, .drifts = kMoves1to3},
    {.phase = 6, .pattern = kOr, .drifts = kMoves1to3},
    {.phase = 7, .pattern = kThreeWave, .drifts = kMoves1to3},
    {.phase = 8, .pattern = kThreeWave, .drifts = kMoves1to3},
    {.phase = 9, .pattern = kDiagonal, .drifts = kMoves1to3},
    {.phase = 10, .pattern = kDiagonal, .drifts = kMoves1to3},
    {.phase = 11, .pattern = kDiagonal, .drifts = kMoves1to3},
    {.phase = 12, .picture = true},
};

// The fade has no entry in kPhases, so its length is handed to the frame check separately.
constexpr int kFadeRetraces = 64;  // the fade to black after the closing picture

TEST(Scene5Reference, EveryFrameOfEveryPhaseMatchesTheReference) {
  std::vector<testing::Segment> song;
  // Twelve orders for twelve phases: order 50 belongs to phase 1 and order 61 to the closing
  // picture.
  for (uint8_t order = 50; order <= 61; ++order) song.push_back({order, 3});
  // Phase 12 shows a picture instead of a computed field, so the rig needs the picture file as
  // well as the song.
  testing::SceneRig rig(song, testing::picturesIn("scene5_reference", {"VANTREL.008"}));
  // Close to their limits, so that each drift restarts during the scene.
  testing::placeDrifts(rig.state, {.d1 = 310, .d2 = 190, .d3 = 316, .d4 = 150});
  testing::expectFramesAsDefined(rig, playScene5, 5, kPhases, kFadeRetraces);
}

}  // namespace
}  // namespace vantrel
