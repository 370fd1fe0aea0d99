// SPDX-License-Identifier: GPL-2.0-or-later
// The small icons are pixel drawings: hard edges, mirror-symmetric, a few
// flat colours, the V inside the rim wherever it runs.
#include "data/shield_icon.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

using vantrel::data::shieldIconRgba;

// Tests the icon's pixels at each listed size, then the SVG text against one of those bitmaps.
// Icon reads the RGBA bytes row by row, four to a pixel; the fixture builds a new one for each
// test and size, and both parameterised tests scan it whole. Its opaque answers false outside the
// square, so the neighbours of border pixels can be asked for, while at and rgb check no bounds
// and need coordinates inside.
struct Icon {
  int size;
  std::vector<uint8_t> rgba;
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * size + x) * 4]; }
  bool opaque(int x, int y) const { return x >= 0 && y >= 0 && x < size && y < size && at(x, y)[3] == 255; }
  std::array<uint8_t, 3> rgb(int x, int y) const { return {at(x, y)[0], at(x, y)[1], at(x, y)[2]}; }
};

class ShieldIcon : public ::testing::TestWithParam<int> {
 protected:
  Icon icon{GetParam(), shieldIconRgba(GetParam())};
};

TEST_P(ShieldIcon, HasHardEdgesAndMirrorsAboutItsMiddle) {
  // Stops the test on a wrong length, since at indexes the bytes unchecked; 16 pixels a side need
  // 1024 bytes.
  ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(icon.size) * icon.size * 4);
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size; ++x) {
      const uint8_t alpha = icon.at(x, y)[3];
      EXPECT_TRUE(alpha == 0 || alpha == 255) << "alpha " << int(alpha) << " at " << x << "," << y;
      const int mirror = icon.size - 1 - x;
      EXPECT_EQ(icon.opaque(x, y), icon.opaque(mirror, y)) << x << "," << y;
      if (icon.opaque(x, y)) {
        EXPECT_EQ(icon.rgb(x, y), icon.rgb(mirror, y)) << x << "," << y;
      }
    }
  }
}

TEST_P(ShieldIcon, UsesFlatColoursAndKeepsTheLetterOffTheEdge) {
  std::set<std::array<uint8_t, 3>> colours;
  int top = 0;
  while (!icon.opaque(icon.size / 2, top)) ++top;
  // The first opaque pixel down the middle column gives the reference colour for the edge check.
  const std::array<uint8_t, 3> rim = icon.rgb(icon.size / 2, top);
  int letterPixels = 0;
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size; ++x) {
      if (!icon.opaque(x, y)) continue;
      colours.insert(icon.rgb(x, y));
      // Every pixel next to the outside is rim.
      const bool edge =
          !icon.opaque(x - 1, y) || !icon.opaque(x + 1, y) || !icon.opaque(x, y - 1) || !icon.opaque(x, y + 1);
      if (edge) {
        EXPECT_EQ(icon.rgb(x, y), rim) << "edge pixel " << x << "," << y;
      }
      const auto c = icon.rgb(x, y);
      // Strong red with little green counts as the V.
      if (c[0] > 150 && c[1] < 80) ++letterPixels;
    }
  }
  // Rim, field, V, stone, and from 32 pixels the title band.
  EXPECT_EQ(colours.size(), icon.size >= 32 ? 5u : 4u);
  // The product equals the icon's size: at least 16 such pixels at 16, 48 at 48.
  EXPECT_GE(letterPixels, 2 * icon.size / 2) << "the V should run down half the icon, two pixels wide";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShieldIcon, ::testing::Values(16, 24, 32, 48),
                         [](const auto& info) { return std::to_string(info.param) + "px"; });

TEST(ShieldIconSvg, IsOneSvgDocumentOfTheSameColours) {
  const std::string svg = vantrel::data::shieldIconSvg();
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  const Icon small{32, shieldIconRgba(32)};
  char red[8];
  // Column 16, row 23 of the 32-pixel icon stands for the V; a hash, six lowercase hex digits and
  // the terminator fill the 8 bytes of red.
  const auto v = small.rgb(small.size / 2, small.size * 3 / 4 - 1);
  std::snprintf(red, sizeof red, "#%02x%02x%02x", v[0], v[1], v[2]);
  EXPECT_NE(svg.find(red), std::string::npos) << "the V's colour " << red;
}

}  // namespace
