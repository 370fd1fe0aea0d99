// SPDX-License-Identifier: GPL-2.0-or-later
// Scene 1's logo plasma against a slow reference that walks the running
// 16-bit offset around the logo edges byte by byte: the kernel alone over
// logo outlines of every kind, and every frame the scene draws.
#include <gtest/gtest.h>

#include "picture_files.h"
#include "reference_checks.h"
#include "scenes/logo_plasma.h"
#include "scenes/scenes.h"

namespace vantrel {
namespace {

using testing::entry;
using testing::low8;
using testing::Word;

// cos320[x] + cos320[y] + cos320[p3 + p1] for table row y, written at the
// running offset k: the top band's rows whole, the logo band's left of
// logoLeft and from logoRight on, logoWidth bytes passed over between.
void paintLogoPlasma(const FrameTerms& f, uint8_t* window) {
  const Tables& t = *f.tables;
  const ShowState& logo = *f.state;
  const Word base = entry(t.cos320, Word(f.p3) + f.p1);
  uint16_t k = 0;
  auto write = [&](Word value) { window[k] = low8(value); k = static_cast<uint16_t>(k + 1); };
  for (int y = 0; y <= 12; y += 2) {
    const Word v = entry(t.cos320, y) + base;
    for (int x = 0; x <= 319; ++x) write(entry(t.cos320, x) + v);
    k = static_cast<uint16_t>(k + 320);
  }
  for (int y = 13; y <= 199; y += 2) {
    const Word v = entry(t.cos320, y) + base;
    for (int x = 0; x <= logo.logoLeft[y]; ++x) write(entry(t.cos320, x) + v);
    k = static_cast<uint16_t>(k + logo.logoWidth[y]);
    for (int x = logo.logoRight[y]; x <= 319; ++x) write(entry(t.cos320, x) + v);
    k = static_cast<uint16_t>(k + 320);
  }
}

// The edges the logo scan keeps for a row whose outermost lit columns are l and r.
void litBetween(ShowState& s, int y, int l, int r) {
  s.logoLeft[y] = static_cast<int16_t>(l - 1);
  s.logoWidth[y] = static_cast<int16_t>(r - l);
  s.logoRight[y] = static_cast<int16_t>(r);
}

// Spans of many widths; a row lit only at column 0, one lit across, one
// lit only at column 319, the edge case row 57, and two rows without a lit
// pixel, each of which moves the rest of the band one byte on.
void outlineOfManyShapes(ShowState& s) {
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

const ShowState& withOutline(void (*outline)(ShowState&)) {
  auto* s = new ShowState;  // one per outline, kept for the whole run
  fillTables(s->tables);
  if (outline) outline(*s);
  return *s;
}

const ShowState& manyShapes() {
  static const ShowState& s = withOutline(outlineOfManyShapes);
  return s;
}

// No lit pixel in any row: every band row writes 321 bytes.
const ShowState& blankLogo() {
  static const ShowState& s = withOutline(nullptr);
  return s;
}

// A logo lit in every row from column 40 to 279.
const ShowState& wideLogo() {
  static const ShowState& s = withOutline([](ShowState& st) {
    for (int y = 13; y < 200; ++y) litBetween(st, y, 40, 279);
  });
  return s;
}

class LogoPlasmaReference : public ::testing::TestWithParam<testing::KernelCase> {};

TEST_P(LogoPlasmaReference, KernelDrawsWhatTheReferenceDraws) { testing::expectKernelMatchesReference(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Outlines, LogoPlasmaReference,
    ::testing::Values(testing::KernelCase{"ManyShapes", drawLogoPlasma, paintLogoPlasma, 0, 0, 198, &manyShapes()},
                      testing::KernelCase{"BlankLogo", drawLogoPlasma, paintLogoPlasma, 0, 0, 198, &blankLogo()},
                      testing::KernelCase{"WideLogo", drawLogoPlasma, paintLogoPlasma, 0, 0, 198, &wideLogo()}),
    [](const auto& info) { return std::string(info.param.name); });

const std::filesystem::path& pictureDir() {
  static const std::filesystem::path dir = [] {
    const auto d = testing::testDir("scene1_reference");
    testing::writePicture(d / "VANTREL.009", [](int x, int y) { return uint8_t(1 + (x + y) % 200); });
    testing::writePicture(d / "VANTREL.004", [](int x, int y) { return uint8_t(201 + (x ^ y) % 50); });
    return d;
  }();
  return dir;
}

// The plasma phases move drift1 to drift4 with 318, 198, 318, 198; the
// strobe draws nothing.
const testing::DriftLimits kFourDrifts{.d1 = 318, .d2 = 198, .d3 = 318, .d4 = 198};
const std::vector<testing::PhaseDefinition> kPhases = {
    {.phase = 8, .pattern = paintLogoPlasma, .drifts = kFourDrifts},
    {.phase = 9, .pattern = paintLogoPlasma, .drifts = kFourDrifts},
    {.phase = 10},
};

TEST(Scene1Reference, EveryPlasmaFrameIsTheReferencesAndTheStrobeDrawsNothing) {
  // The fades of phases 1 and 5 take 64 and 128 retrace periods; then the
  // plasma has a few frames of order 3, a few of order 4 and the strobe.
  testing::SceneRig rig({{0, 70}, {1, 5}, {2, 5, 0}, {2, 130, 48}, {3, 5, 0}, {3, 4, 32}, {4, 4, 0}, {4, 3, 48}},
                        pictureDir());
  outlineOfManyShapes(rig.state);
  // drift1 and drift3 close to their limit, so that they restart in the scene.
  rig.state.drift1.position = 312;
  rig.state.drift3.position = 316;
  rig.state.drift4.position = 190;
  testing::expectFramesAsDefined(rig, playScene1, 1, kPhases);
}

}  // namespace
}  // namespace vantrel
