// SPDX-License-Identifier: GPL-2.0-or-later
// Scene 1's logo plasma against a slow reference that walks the running
// 16-bit offset around the logo edges byte by byte: the kernel alone over
// logo outlines of every kind, and every frame the scene draws.
#include <gtest/gtest.h>

#include "scenes/scene1_plasma.h"
#include "scenes/scenes.h"
#include "support/reference_checks.h"

namespace vantrel {
namespace {

using testing::cos320;
using testing::KernelCase;
using testing::kMoves1to4;
using testing::low8;
using testing::Word;

// cos320[x] + cos320[y] + cos320[p3 + p1] for table row y, written at the
// running offset k: the top band's rows whole, the logo band's left of
// logoLeft and from logoRight on, logoWidth bytes passed over between.
void paintLogoPlasma(const FrameTerms& f, uint8_t* window) {
  const Tables& t = *f.tables;
  const LogoEdges& logo = *f.logo;
  const Word base = cos320(t, Word(f.p3) + f.p1);
  uint16_t k = 0;
  auto write = [&](Word value) {
    window[k] = low8(value);
    k = static_cast<uint16_t>(k + 1);
  };
  for (int y = 0; y <= 12; y += 2) {
    const Word v = cos320(t, y) + base;
    for (int x = 0; x <= 319; ++x) write(cos320(t, x) + v);
    k = static_cast<uint16_t>(k + 320);
  }
  for (int y = 13; y <= 199; y += 2) {
    const Word v = cos320(t, y) + base;
    for (int x = 0; x <= logo.logoLeft[y]; ++x) write(cos320(t, x) + v);
    k = static_cast<uint16_t>(k + logo.logoWidth[y]);
    for (int x = logo.logoRight[y]; x <= 319; ++x) write(cos320(t, x) + v);
    k = static_cast<uint16_t>(k + 320);
  }
}

// The edges the logo scan keeps for a row whose outermost lit columns are l and r.
void litBetween(LogoEdges& s, int y, int l, int r) {
  s.logoLeft[y] = static_cast<int16_t>(l - 1);
  s.logoWidth[y] = static_cast<int16_t>(r - l);
  s.logoRight[y] = static_cast<int16_t>(r);
}

// Spans of many widths; a row lit only at column 0, one lit across, one
// lit only at column 319, the edge case row 57, and two rows without a lit
// pixel, each of which moves the rest of the band one byte on.
void outlineOfManyShapes(LogoEdges& s) {
  for (int y = 13; y < 200; ++y) {
    const int l = (y * 37) % 200;
    litBetween(s, y, l, l + (y * 11) % 120);
  }
  litBetween(s, 13, 0, 0);
  litBetween(s, 15, 0, 319);
  litBetween(s, 17, 319, 319);
  litBetween(s, 57, 100, 219);
  for (int y : {101, 151}) s.logoLeft[y] = s.logoWidth[y] = s.logoRight[y] = 0;
}

LogoEdges outline(void (*draw)(LogoEdges&)) {
  LogoEdges edges;
  draw(edges);
  return edges;
}

const LogoEdges kManyShapes = outline(outlineOfManyShapes);
// No lit pixel in any row: every band row writes 321 bytes.
const LogoEdges kBlankLogo;
// A logo lit in every row from column 40 to 279.
const LogoEdges kWideLogo = outline([](LogoEdges& s) {
  for (int y = 13; y < 200; ++y) litBetween(s, y, 40, 279);
});

class LogoPlasmaReference : public ::testing::TestWithParam<KernelCase> {};

TEST_P(LogoPlasmaReference, KernelDrawsWhatTheReferenceDraws) { testing::expectKernelMatchesReference(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Outlines, LogoPlasmaReference,
    ::testing::Values(
        KernelCase{.name = "ManyShapes", .kernel = drawLogoPlasma, .reference = paintLogoPlasma, .logo = &kManyShapes},
        KernelCase{.name = "BlankLogo", .kernel = drawLogoPlasma, .reference = paintLogoPlasma, .logo = &kBlankLogo},
        KernelCase{.name = "WideLogo", .kernel = drawLogoPlasma, .reference = paintLogoPlasma, .logo = &kWideLogo}),
    ::testing::PrintToStringParamName());

// The plasma phases move drift1 to drift4 with 318, 198, 318, 198; the
// strobe draws nothing.
const std::vector<testing::PhaseDefinition> kPhases = {
    {.phase = 8, .pattern = paintLogoPlasma, .drifts = kMoves1to4},
    {.phase = 9, .pattern = paintLogoPlasma, .drifts = kMoves1to4},
    {.phase = 10},
};

TEST(Scene1Reference, EveryPlasmaFrameMatchesTheReferenceAndTheStrobeDrawsNothing) {
  // The fades of phases 1 and 5 take 64 and 128 retrace periods; then the
  // plasma has a few frames of order 3, a few of order 4 and the strobe.
  testing::SceneRig rig({{0, 70}, {1, 5}, {2, 5, 0}, {2, 130, 48}, {3, 5, 0}, {3, 4, 32}, {4, 4, 0}, {4, 3, 48}},
                        testing::picturesIn("scene1_reference", {"VANTREL.009", "VANTREL.004"}));
  rig.state.logo = kManyShapes;
  // Close to their limits, so that each drift restarts in the scene.
  testing::placeDrifts(rig.state, {.d1 = 312, .d2 = 194, .d3 = 316, .d4 = 190});
  testing::expectFramesAsDefined(rig, playScene1, 1, kPhases);
}

}  // namespace
}  // namespace vantrel
