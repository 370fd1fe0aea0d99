// SPDX-License-Identifier: GPL-2.0-or-later
// Scene 2's coordinate fields, reveal, cross-fade and wave sums against
// slow references written pixel by pixel: each kernel alone over drift
// positions from 0 to their limits, and every frame the scene draws.
#include <gtest/gtest.h>

#include "picture_files.h"
#include "reference_checks.h"
#include "scenes/moving_patterns.h"
#include "scenes/scene2_fields.h"
#include "scenes/scene5_fields.h"
#include "scenes/scenes.h"

namespace vantrel {
namespace {

using testing::entry;
using testing::Painter;
using testing::u;
using testing::v;
using testing::Word;

Word productOrField(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word uu = u(t, f, x), vv = v(t, f, r);
  return (uu * vv) | (vv ^ uu);
}

// The XOR field on the even rows r <= m only.
void paintRevealedXor(const FrameTerms& f, uint8_t* window) {
  testing::paintEvenRows(testing::xorField, f, window, f.revealLimit);
}

// The wave-table terms.
Word t1(const Tables& t, const FrameTerms& f, Word x) { return entry(t.cos320, x + f.p1); }
Word t2(const Tables& t, const FrameTerms& f, Word x) { return entry(t.cos320, Word(f.p3) + x); }
Word t3(const Tables& t, Word x, Word r) { return entry(t.cos320, x + r); }
Word t4(const Tables& t, const FrameTerms& f, Word r) { return entry(t.cos200, r + f.p2); }
Word t5(const Tables& t, const FrameTerms& f, Word r) { return entry(t.cos200, Word(f.p4) + r); }
Word t6(const Tables& t, const FrameTerms& f) { return entry(t.cos320, f.p3); }

// The three-wave sum limited to 4n, the cross-XOR field to 255 - 4n, ORed.
Word crossFade(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word waveCeiling = 4 * f.songRow, xorCeiling = 255 - 4 * f.songRow;
  Word w = (t1(t, f, x) + t2(t, f, x) + t4(t, f, r)) & 255;
  if (w > waveCeiling) w = waveCeiling;
  Word q = testing::crossXorField(t, f, x, r) & 255;
  if (q > xorCeiling) q = xorCeiling;
  return q | w;
}

Word fiveWaveSum(const Tables& t, const FrameTerms& f, Word x, Word r) {
  return t1(t, f, x) + t2(t, f, x) + t3(t, x, r) + t4(t, f, r) + t5(t, f, r);
}

Word fourWaveSum(const Tables& t, const FrameTerms& f, Word x, Word r) {
  return t1(t, f, x) + t2(t, f, x) + t3(t, x, r) + t4(t, f, r);
}

Word plainDiagonalSum(const Tables& t, const FrameTerms& f, Word x, Word r) {
  return t1(t, f, x) + t3(t, x, r) + t4(t, f, r);
}

Word twoWaveSum(const Tables& t, const FrameTerms& f, Word x, Word r) { return t1(t, f, x) + t4(t, f, r) + t6(t, f); }

Word sineXorField(const Tables& t, const FrameTerms& f, Word x, Word r) {
  const Word s = entry(t.sin200, r + f.p2), c = entry(t.cos200, Word(f.p4) + r);
  return (entry(t.sin320, x + f.p1) + s) ^ (entry(t.cos320, Word(f.p3) + x) + c);
}

const Painter kXor = testing::evenRows(testing::xorField), kProduct = testing::evenRows(testing::productField),
              kCrossXor = testing::evenRows(testing::crossXorField), kProductOr = testing::evenRows(productOrField),
              kCrossFade = testing::evenRows(crossFade), kThreeWave = testing::evenRows(testing::threeWaveSum),
              kDiagonal = testing::evenRows(testing::diagonalSum), kFiveWave = testing::evenRows(fiveWaveSum),
              kFourWave = testing::evenRows(fourWaveSum), kPlainDiagonal = testing::evenRows(plainDiagonalSum),
              kTwoWave = testing::evenRows(twoWaveSum), kSineXor = testing::evenRows(sineXorField);

class Scene2Kernels : public ::testing::TestWithParam<testing::KernelCase> {};

TEST_P(Scene2Kernels, KernelDrawsWhatTheReferenceDraws) { testing::expectKernelMatchesReference(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Kernels, Scene2Kernels,
                         ::testing::Values(testing::KernelCase{"XorField", drawMovingXor, kXor},
                                           testing::KernelCase{"ProductField", drawMovingProduct, kProduct},
                                           testing::KernelCase{"CrossXorField", drawMovingOffsetXor, kCrossXor},
                                           testing::KernelCase{"ProductOrField", scene2::drawProductOr, kProductOr},
                                           testing::KernelCase{"RevealedXor", scene2::drawRevealedXor, paintRevealedXor},
                                           testing::KernelCase{"CrossFade", scene2::drawCrossFade, kCrossFade},
                                           testing::KernelCase{"FiveWaveSum", scene2::drawFiveWaveSum, kFiveWave},
                                           testing::KernelCase{"FourWaveSum", scene2::drawFourWaveSum, kFourWave},
                                           testing::KernelCase{"PlainDiagonalSum", scene2::drawPlainDiagonalSum,
                                                               kPlainDiagonal},
                                           testing::KernelCase{"TwoWaveSum", scene2::drawTwoWaveSum, kTwoWave},
                                           testing::KernelCase{"SineXorField", scene2::drawSineXor, kSineXor}),
                         [](const auto& info) { return std::string(info.param.name); });

const std::filesystem::path& pictureDir() {
  static const std::filesystem::path dir = [] {
    const auto d = testing::testDir("scene2_reference");
    testing::writePicture(d / "VANTREL.005", [](int x, int y) { return uint8_t(x ^ y); });
    testing::writePicture(d / "VANTREL.006", [](int x, int y) { return uint8_t(x + 3 * y + 1); });
    testing::writePicture(d / "VANTREL.007", [](int x, int) { return uint8_t(255 - x); });
    return d;
  }();
  return dir;
}

// The seventeen phases: drifts with their limits, and what each draws.
const testing::DriftLimits kXY{.x = 638, .y = 398};
const testing::DriftLimits kXYAnd1to3{.x = 638, .y = 398, .d1 = 318, .d2 = 198, .d3 = 318};
const testing::DriftLimits k1to3{.d1 = 318, .d2 = 198, .d3 = 318};
const testing::DriftLimits k1to4{.d1 = 318, .d2 = 198, .d3 = 318, .d4 = 198};
const std::vector<testing::PhaseDefinition> kPhases = {
    {.phase = 1, .pattern = kXor, .drifts = kXY},
    {.phase = 2, .pattern = kProduct, .drifts = kXY},
    {.phase = 3, .pattern = kCrossXor, .drifts = kXY},
    {.phase = 4, .pattern = kProductOr, .drifts = kXY},
    {.phase = 5, .picture = true},
    {.phase = 6, .picture = true},
    {.phase = 7, .picture = true},
    {.phase = 8, .pattern = paintRevealedXor, .drifts = kXY, .reveal = true},
    {.phase = 9, .pattern = kCrossXor, .drifts = kXY},
    {.phase = 10, .pattern = kCrossFade, .drifts = kXYAnd1to3, .readsSongRow = true},
    {.phase = 11, .pattern = kThreeWave, .drifts = k1to3},
    {.phase = 12, .pattern = kDiagonal, .drifts = k1to4},
    {.phase = 13, .pattern = kFiveWave, .drifts = k1to4},
    {.phase = 14, .pattern = kFourWave, .drifts = k1to4},
    {.phase = 15, .pattern = kPlainDiagonal, .drifts = k1to4},
    {.phase = 16, .pattern = kTwoWave, .drifts = k1to4},
    {.phase = 17, .pattern = kSineXor, .drifts = k1to4},
};

TEST(Scene2Reference, EveryFrameOfEveryPhaseIsTheReferences) {
  // Phases 1 and 3 end at song row 31; the cross-fade sees rows 0, 33 and 63.
  std::vector<testing::Segment> song = {{5, 2},  {5, 1, 31}, {5, 2},  {6, 2},    {6, 1, 31}, {6, 2},
                                        {7, 2},  {8, 2},     {9, 2},  {10, 4},   {11, 3},    {12, 2, 0},
                                        {12, 2, 33}, {12, 2, 63}};
  for (uint8_t order = 13; order <= 19; ++order) song.push_back({order, 3});
  testing::SceneRig rig(song, pictureDir());
  testing::markOddRows(rig.pc.vga().frameBuffer());
  // Close to their limits, so that each drift restarts during the scene.
  rig.state.driftX.position = 634;
  rig.state.driftY.position = 390;
  rig.state.drift1.position = 310;
  rig.state.drift2.position = 192;
  rig.state.drift3.position = 312;
  rig.state.drift4.position = 180;
  testing::expectFramesAsDefined(rig, playScene2, 2, kPhases);
}

}  // namespace
}  // namespace vantrel
