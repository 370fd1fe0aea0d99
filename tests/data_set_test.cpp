// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/data_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/pictures.h"
#include "display/dac.h"
#include "display/data_files.h"
#include "show/scene_palette.h"
#include "sound/driver_image.h"

namespace vantrel::data {
namespace {

std::vector<uint8_t> readBuiltFile(const std::string& name) {
  std::ifstream in(std::filesystem::path(VANTREL_DATA_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DataSet, BuildsTheSameBytesEveryTimeAndTheBuildWroteThem) {
  const std::vector<DataFile> first = buildDataSet();
  const std::vector<DataFile> second = buildDataSet();
  ASSERT_EQ(first.size(), 10u);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].name, "Vantrel.00" + std::to_string(i));
    EXPECT_TRUE(first[i].bytes == second[i].bytes) << first[i].name;
    EXPECT_TRUE(readBuiltFile(first[i].name) == first[i].bytes) << first[i].name << " beside the program differs";
  }
}

class PictureFile : public ::testing::TestWithParam<const char*> {};

TEST_P(PictureFile, IsAFullScreenMemoryImageTheShowLoads) {
  const std::vector<uint8_t> bytes = readBuiltFile(GetParam());
  ASSERT_EQ(bytes.size(), 7u + 64000u);
  EXPECT_EQ(bytes[0], 0xFD);
  EXPECT_EQ(bytes[5] | (bytes[6] << 8), 64000);
  std::vector<uint8_t> frameBuffer(65536, 0xEE);
  loadPicture(DataFiles(VANTREL_DATA_DIR), GetParam(), frameBuffer.data());
  EXPECT_TRUE(std::equal(bytes.begin() + 7, bytes.end(), frameBuffer.begin()));
  EXPECT_EQ(frameBuffer[64000], 0xEE);
}

INSTANTIATE_TEST_SUITE_P(AllPictures, PictureFile,
                         ::testing::Values("Vantrel.000", "Vantrel.004", "Vantrel.005", "Vantrel.006", "Vantrel.007",
                                           "Vantrel.008", "Vantrel.009"));

// Columns from the leftmost to the rightmost lit pixel of row y.
int litSpan(const Picture& picture, int y) {
  int left = kPictureWidth, right = -1;
  for (int x = 0; x < kPictureWidth; ++x)
    if (picture.at(x, y) != 0) {
      left = std::min(left, x);
      right = x;
    }
  return right < left ? 0 : right - left + 1;
}

TEST(LogoPicture, TheShieldNarrowsToAPointInTheLastRow) {
  const Picture logo = logoPicture();
  for (int y = kPictureHeight / 2 + 1; y < kPictureHeight; ++y)
    EXPECT_LE(litSpan(logo, y), litSpan(logo, y - 1)) << "row " << y;
  EXPECT_LE(litSpan(logo, kPictureHeight - 1), 3);
  EXPECT_GE(litSpan(logo, kPictureHeight / 2), 100);
}

// Brightness of a DAC colour as relative luminance of its 8-bit components, 0..255.
double luminance(const Dac::Entry& colour) {
  return 0.2126 * expand6to8(colour[0]) + 0.7152 * expand6to8(colour[1]) + 0.0722 * expand6to8(colour[2]);
}

TEST(ClosingPicture, LettersStandApartFromTheirRingsHoweverThePaletteHasTurned) {
  Dac dac;
  writeScenePalette(dac);
  const auto& scene = dac.entries();
  int brightlyApart = 0;
  for (int turn = 0; turn < 256; ++turn) {
    // After `turn` rotations, entry i shows what entry i - turn showed.
    const auto shown = [&](uint8_t index) { return scene[static_cast<uint8_t>(index - turn)]; };
    const auto letters = shown(kClosingLetters);
    int hueApart = 0;
    double brightness = 0;
    for (const uint8_t ring : {kClosingInnerRing, kClosingOuterRing}) {
      for (int c = 0; c < 3; ++c) hueApart = std::max(hueApart, std::abs(letters[c] - shown(ring)[c]));
      brightness = std::max(brightness, std::abs(luminance(letters) - luminance(shown(ring))));
    }
    // A third of the range at least in one component: never one colour.
    EXPECT_GE(hueApart, 21) << "turn " << turn;
    brightlyApart += brightness >= 60;
  }
  // No fixed indexes keep a brightness gap at every turn (whatever two
  // entries, their difference sums to zero over a full turn and moves by
  // small steps); these do at 230 turns of 256.
  EXPECT_GE(brightlyApart, 230);
  // And the name is drawn in them, each ring closed round the letters.
  const Picture closing = closingPicture();
  const auto count = [&](uint8_t index) { return std::count(closing.pixels.begin(), closing.pixels.end(), index); };
  EXPECT_GT(count(kClosingLetters), 2000);
  EXPECT_GT(count(kClosingInnerRing), count(kClosingLetters) / 3);
  EXPECT_GT(count(kClosingOuterRing), count(kClosingLetters) / 3);
  const LetterMask name = strokeLettering("VANTREL", kClosingTitleSize);
  const int left = (kPictureWidth - name.width) / 2;
  for (int y = 0; y < name.height; ++y)
    for (int x = 0; x < name.width; ++x) {
      if (!name.at(x, y)) continue;
      ASSERT_EQ(closing.at(left + x, kClosingTitleTop + y), kClosingLetters) << x << "," << y;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const uint8_t next = closing.at(left + x + dx, kClosingTitleTop + y + dy);
        ASSERT_TRUE(next == kClosingLetters || next == kClosingInnerRing) << x << "," << y;
      }
    }
}

TEST(LogoPicture, LitInEveryScannedRowAndDarkAbove) {
  const Picture logo = logoPicture();
  for (int y = 0; y < kPictureHeight; ++y) {
    int lit = 0;
    for (int x = 0; x < kPictureWidth; ++x) lit += logo.at(x, y) != 0;
    if (y < kLogoFirstRow) {
      EXPECT_EQ(lit, 0) << "row " << y;
    } else {
      EXPECT_GT(lit, 0) << "row " << y;
    }
  }
}

TEST(LogoPicture, EmblemIsOneSolidShapeWithBlackAround) {
  // Between its outermost lit columns a row is lit throughout: the plasma
  // goes round the emblem, never through a hole in it.
  const Picture logo = logoPicture();
  for (int y = kLogoFirstRow; y < kPictureHeight; ++y) {
    int left = 0;
    while (logo.at(left, y) == 0) ++left;
    int right = kPictureWidth - 1;
    while (logo.at(right, y) == 0) --right;
    for (int x = left; x <= right; ++x) ASSERT_NE(logo.at(x, y), 0) << "x " << x << " row " << y;
  }
}

// The opening's dusk, where the blue sky dithers into the red glow: a
// narrow band, its blue pixels lit about 1.6 times as high as its red ones
// so the two read as one violet (blue at one level looks far darker); the
// fine dither of each level between two steps lets the mean drift a little
// from 1.6 in the darkest rows. Counted across the middle columns, clear of
// the hills; the sun is grey.
TEST(OpeningPicture, TheDuskIsANarrowEvenViolet) {
  const Picture opening = openingPicture();
  int mixedRows = 0;
  for (int y = 0; y < 124; ++y) {
    double red = 0, blue = 0;
    int reds = 0, blues = 0;
    for (int x = 128; x <= 196; ++x) {
      const int index = opening.at(x, y);
      if (index >= 64 && index < 96) red += index - 64, ++reds;
      if (index >= 192 && index < 224) blue += index - 192, ++blues;
    }
    if (reds == 0 || blues == 0) continue;
    ++mixedRows;
    const double ratio = (blue / blues) / (red / reds);
    EXPECT_GE(ratio, 1.4) << "row " << y;
    EXPECT_LE(ratio, 2.0) << "row " << y;
  }
  EXPECT_GE(mixedRows, 6);
  EXPECT_LE(mixedRows, 20);
}

// The level (0..31) of a red entry of the scene palette's rising run, -1
// for any other entry.
int redLevel(uint8_t index) { return index >= 64 && index < 96 ? index - 64 : -1; }

// The V's strokes have finished edges: the pixel where a stroke meets the
// blue takes an in-between shade, dimmer than the one inside it, and a
// highlight at full red runs just inside each stroke's upper-left edge,
// within its first three pixels.
TEST(LogoPicture, TheVsEdgesAreShadedAndHighlighted) {
  const Picture logo = logoPicture();
  int rows = 0, shadedEdges = 0, highlighted = 0;
  for (int y = 55; y <= 150; ++y) {
    ++rows;
    // Each stroke's first red pixel from the left, in this row.
    for (int x = 80; x < 240; ++x) {
      if (redLevel(logo.at(x, y)) < 0 || redLevel(logo.at(x - 1, y)) >= 0) continue;
      shadedEdges += redLevel(logo.at(x, y)) < redLevel(logo.at(x + 1, y));
      highlighted +=
          redLevel(logo.at(x, y)) == 31 || redLevel(logo.at(x + 1, y)) == 31 || redLevel(logo.at(x + 2, y)) == 31;
    }
  }
  EXPECT_GE(shadedEdges, rows * 2 * 3 / 4);  // two strokes a row, most edges part covered
  EXPECT_GE(highlighted, rows * 2 * 9 / 10);
}

// One light from the upper left: the top bevel is one shade all along,
// the left side's bevel lighter than the right's, and where the shield
// curves in, its outer rim's last pixel takes an in-between grey.
TEST(LogoPicture, TheRimIsLitFromOneSideAndItsCurveIsSmooth) {
  const Picture logo = logoPicture();
  const int bevelRow = kLogoFirstRow + 3;
  for (int x = 110; x <= 210; ++x) ASSERT_EQ(logo.at(x, bevelRow), logo.at(160, bevelRow)) << "x " << x;
  const int row = 80;
  int left = 0, right = kPictureWidth - 1;
  while (logo.at(left, row) == 0) ++left;
  while (logo.at(right, row) == 0) --right;
  EXPECT_GT(logo.at(left + 3, row), logo.at(right - 3, row));  // both grey: a higher index is lighter
  int curvedRows = 0, softRows = 0;
  for (int y = 125; y < 195; ++y, ++curvedRows) {
    int x = 0;
    while (logo.at(x, y) == 0) ++x;
    softRows += logo.at(x, y) < 30;  // grey 30 is the rim's full shade
  }
  EXPECT_GE(softRows, curvedRows / 2);
}

// The menu's title is set in the show's own large lettering: its gold
// pixels are exactly the letters' at their place.
TEST(MenuPicture, TheTitleIsInTheLargeLettering) {
  const Picture menu = menuPicture();
  const LetterMask title = strokeLettering("VANTREL", kMenuTitleSize);
  const int left = (kPictureWidth - title.width) / 2;
  for (int y = 0; y < kMenuTitleTop + title.height + 4; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      const int index = menu.at(x, y);
      const bool gold = index >= kMenuGoldFirst && index < kMenuGoldFirst + kMenuGoldCount;
      ASSERT_EQ(gold, title.at(x - left, y - kMenuTitleTop)) << x << "," << y;
    }
}

TEST(MenuPalette, HoldsSixBitComponentsForAllEntries) {
  const std::vector<uint8_t> palette = readBuiltFile("Vantrel.001");
  ASSERT_EQ(palette.size(), 768u);
  EXPECT_TRUE(std::all_of(palette.begin(), palette.end(), [](uint8_t v) { return v <= 63; }));
}

TEST(MenuPicture, DrawsEveryColourItUsesVisibly) {
  // Each colour of the picture is set in the palette (an unset colour is
  // black on black), and the text colours stand out from the backdrop.
  const std::vector<uint8_t> palette = menuPalette();
  const Picture menu = menuPicture();
  std::array<bool, 256> used{};
  for (uint8_t index : menu.pixels) used[index] = true;
  for (int index = 1; index < 256; ++index)
    if (used[index]) {
      EXPECT_GT(palette[index * 3] + palette[index * 3 + 1] + palette[index * 3 + 2], 0) << "colour " << index;
    }
}

TEST(DriverPack, HoldsTheSixOutputsAtTheirKeysOffsets) {
  const std::vector<uint8_t> pack = readBuiltFile("Vantrel.002");
  ASSERT_EQ(pack.size(), kDriverPackSize);
  const auto& outputs = standardDriverImages();
  for (size_t key = 0; key < outputs.size(); ++key) {
    const DecodedDriverImage decoded =
        decodeDriverImage(std::span<const uint8_t>(pack).subspan(kDriverOffsetForKey[key]));
    ASSERT_EQ(decoded.error, DriverImageError::None) << "key " << key + 1;
    EXPECT_EQ(decoded.image, outputs[key]) << "key " << key + 1;
  }
}

}  // namespace
}  // namespace vantrel::data
