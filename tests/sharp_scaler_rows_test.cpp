// SPDX-License-Identifier: GPL-2.0-or-later
// Every row the sharp scaler writes at a whole multiple of the width is a
// source row widened, or two neighbouring source rows blended byte by byte
// with one weight and then widened, whatever the window scale.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "host/picture/sharp_scaler.h"
#include "support/numbered_picture.h"

namespace vantrel {
namespace {

using testing::numberedPicture;

uint32_t blendBytes(uint32_t a, uint32_t b, uint32_t weight) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= (((a >> shift & 0xFF) * (256 - weight) + (b >> shift & 0xFF) * weight) >> 8) << shift;
  return out;
}

// Whether output row `row` is source rows first and first + 1 blended with
// `weight`, each source pixel `repeat` times over.
bool rowIs(const std::vector<uint32_t>& out, int pitch, int row, const RgbFrame& picture, int first, uint32_t weight,
           int repeat) {
  const int second = std::min(first + 1, picture.height - 1);
  for (int x = 0; x < picture.width * repeat; ++x) {
    const uint32_t a = picture.pixels[static_cast<size_t>(first) * picture.width + x / repeat];
    const uint32_t b = picture.pixels[static_cast<size_t>(second) * picture.width + x / repeat];
    if (out[static_cast<size_t>(row) * pitch + x] != blendBytes(a, b, weight)) return false;
  }
  return true;
}

struct WindowCase {
  int width, height;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class SharpScalerRows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(SharpScalerRows, AreWidenedSourceRowsOrBlendsOfNeighbours) {
  const RgbFrame picture = numberedPicture(320, 200);
  const auto [width, height] = GetParam();
  const int repeat = width / 320, pitch = width + 8;
  std::vector<uint32_t> out(static_cast<size_t>(pitch) * height, 0x12345678);
  SharpScaler scaler;
  scaler.scale(picture, width, height, out.data(), pitch);

  int source = 0, blended = 0;
  for (int y = 0; y < height; ++y) {
    // Rows come in source order: the same source row again, or the seam to the next.
    if (rowIs(out, pitch, y, picture, source, 0, repeat)) continue;
    if (source + 1 < 200 && rowIs(out, pitch, y, picture, source + 1, 0, repeat)) {
      ++source;
      continue;
    }
    std::optional<uint32_t> weight;
    for (uint32_t w = 1; w < 256 && !weight; ++w)
      if (rowIs(out, pitch, y, picture, source, w, repeat)) weight = w;
    ASSERT_TRUE(weight) << "row " << y << " is no blend of source rows " << source << " and " << source + 1;
    ++blended;
  }
  EXPECT_EQ(source, 199);
  EXPECT_GT(blended, 0);
  for (int y = 0; y < height; ++y)
    for (int x = width; x < pitch; ++x) ASSERT_EQ(out[static_cast<size_t>(y) * pitch + x], 0x12345678u);
}

INSTANTIATE_TEST_SUITE_P(Windows, SharpScalerRows,
                         ::testing::Values(WindowCase{640, 480}, WindowCase{960, 720}, WindowCase{1280, 960},
                                           WindowCase{1600, 1200 + 6}, WindowCase{2240, 1680}),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace vantrel
