// SPDX-License-Identifier: GPL-2.0-or-later
// The logo scan: the outermost lit columns of rows 13..199, what it leaves
// on the screen, the DAC and in the saved palette.
#include "display/logo_scan.h"

#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "host/program_end.h"
#include "show/data_file_names.h"
#include "show/show_state.h"
#include "support/case_names.h"
#include "support/picture_files.h"

namespace vantrel {
namespace {

using testing::PrintTo;

struct LitRun {
  int from, to;  // lit columns from..to, inclusive
  uint8_t colour;
};

struct EdgeCase {
  const char* name;
  int row;
  std::vector<LitRun> lit;
  int16_t left, width, right;  // expected entries
};

class LogoScan : public ::testing::TestWithParam<EdgeCase> {};

// A picture lit only in the given runs of one row, everything else 0 except
// rows 0..12, which are lit all over and must be ignored.
ShowState scanOnly(const EdgeCase& c) {
  const auto dir = testing::testDir(std::string("logo_scan_") + c.name);
  testing::writePicture(dir / "VANTREL.004", [&](int x, int y) -> uint8_t {
    if (y < kFirstLogoRow) return 7;
    if (y != c.row) return 0;
    for (const LitRun& run : c.lit)
      if (x >= run.from && x <= run.to) return run.colour;
    return 0;
  });
  HeadlessHost host;
  Machine pc(host, DataFiles(dir));
  ShowState state;
  scanLogo(pc, kLogoPicture, state.palette, state.logo);
  return state;
}

TEST_P(LogoScan, RecordsTheOutermostLitColumns) {
  const EdgeCase& c = GetParam();
  const ShowState state = scanOnly(c);
  EXPECT_EQ(state.logo.logoLeft[c.row], c.left);
  EXPECT_EQ(state.logo.logoWidth[c.row], c.width);
  EXPECT_EQ(state.logo.logoRight[c.row], c.right);
  for (int y = 0; y < 200; ++y) {
    if (y == c.row) continue;
    EXPECT_EQ(state.logo.logoLeft[y], 0) << "row " << y;
    EXPECT_EQ(state.logo.logoWidth[y], 0) << "row " << y;
    EXPECT_EQ(state.logo.logoRight[y], 0) << "row " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LogoScan,
    ::testing::Values(EdgeCase{"Span100To219", 57, {{100, 219, 1}}, 99, 119, 219},
                      EdgeCase{"OnlyColumn0", 13, {{0, 0, 200}}, -1, 0, 0},
                      EdgeCase{"OnlyColumn319", 199, {{319, 319, 1}}, 318, 0, 319},
                      EdgeCase{"SinglePixel", 120, {{37, 37, 255}}, 36, 0, 37},
                      // Gaps and inner colours do not matter, only the outermost lit columns.
                      EdgeCase{"GapsBetween", 80, {{10, 12, 3}, {150, 150, 9}, {300, 301, 128}}, 9, 291, 301},
                      EdgeCase{"WholeRow", 150, {{0, 319, 64}}, -1, 319, 319},
                      // Only rows 0..12 lit: nothing is recorded.
                      EdgeCase{"NothingBelowRow12", 12, {}, 0, 0, 0}),
    ::testing::PrintToStringParamName());

TEST(LogoScanEffects, LeavesGraphicsModeClearedScreenBlackDacAndEmptyStore) {
  const auto dir = testing::testDir("logo_scan_effects");
  testing::writePicture(dir / "Vantrel.004", [](int x, int y) { return uint8_t(x + y + 1); });
  HeadlessHost host;
  Machine pc(host, DataFiles(dir));
  ShowState state;
  state.palette.savedR.fill(40);
  state.palette.savedG.fill(41);
  state.palette.savedB.fill(42);
  pc.vga().dac().setEntry(17, {5, 6, 7});
  scanLogo(pc, kLogoPicture, state.palette, state.logo);

  EXPECT_EQ(pc.vga().mode(), VideoMode::Graphics);
  for (int i = 0; i < Vga::kShownBytes; ++i) ASSERT_EQ(pc.vga().frameBuffer()[i], 0) << "byte " << i;
  for (const auto& e : pc.vga().dac().entries()) ASSERT_EQ(e, (Dac::Entry{0, 0, 0}));
  EXPECT_TRUE(state.palette.savedR == SavedPalette{}.savedR);
  EXPECT_TRUE(state.palette.savedG == SavedPalette{}.savedG);
  EXPECT_TRUE(state.palette.savedB == SavedPalette{}.savedB);
  // Picture pixel (x, y) is never 0 here, so every scanned row is lit from 0 to 319.
  EXPECT_EQ(state.logo.logoLeft[13], -1);
  EXPECT_EQ(state.logo.logoWidth[199], 319);
  EXPECT_EQ(state.logo.logoLeft[12], 0);
  EXPECT_EQ(host.retraceCount(), 0);  // nothing shown, no waiting
}

TEST(LogoScanEffects, MissingLogoEndsTheProgram) {
  const auto dir = testing::testDir("logo_scan_missing");
  HeadlessHost host;
  Machine pc(host, DataFiles(dir));
  ShowState state;
  try {
    scanLogo(pc, kLogoPicture, state.palette, state.logo);
    FAIL() << "the scan returned without a logo";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_NE(end.report.find("File not found"), std::string::npos) << end.report;
  }
}

}  // namespace
}  // namespace vantrel
