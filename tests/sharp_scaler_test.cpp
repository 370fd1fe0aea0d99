// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/sharp_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

#include "support/numbered_picture.h"

namespace vantrel {
namespace {

using testing::numberedPicture;

uint32_t at(const RgbFrame& f, int x, int y) { return f.pixels[static_cast<size_t>(y) * f.width + x]; }

TEST(SharpScaler, ExactMultiplesAreNearestNeighbourBlocks) {
  const RgbFrame picture = numberedPicture(320, 200);
  for (auto [w, h] : {std::pair{1600, 1200}, {960, 600}, {320, 200}}) {
    SharpScaler scaler;
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    scaler.scale(picture, w, h, out.data(), w);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) wrong += out[static_cast<size_t>(y) * w + x] != at(picture, x * 320 / w, y * 200 / h);
    EXPECT_EQ(wrong, 0) << w << "x" << h;
  }
}

// 200 rows into 720 (3x enlarged to 600, then 1.2x linear): rows are copies
// of source rows in order, and only a seam between two source rows gives
// blended rows, one or two of them (a plain linear filter would blend
// nearly every row).
TEST(SharpScaler, BlendsOnlyAtTheSeamsBetweenSourceRows) {
  const RgbFrame picture = numberedPicture(320, 200);
  SharpScaler scaler;
  std::vector<uint32_t> out(960 * 720);
  scaler.scale(picture, 960, 720, out.data(), 960);
  int blended = 0, run = 0, longestRun = 0, lastSource = 0;
  std::set<int> shown;
  for (int y = 0; y < 720; ++y) {
    int source = -1;
    for (int s = lastSource; s < 200 && source < 0; ++s) {
      bool same = true;
      for (int x = 0; x < 960 && same; ++x) same = out[static_cast<size_t>(y) * 960 + x] == at(picture, x / 3, s);
      if (same) source = s;
    }
    if (source < 0) {
      ++blended;
      longestRun = std::max(longestRun, ++run);
      continue;
    }
    run = 0;
    lastSource = source;
    shown.insert(source);
  }
  EXPECT_EQ(shown.size(), 200u);  // every source row is seen unblended
  EXPECT_LE(longestRun, 2);
  EXPECT_LE(blended, 2 * 199);
  EXPECT_GT(blended, 0);  // 3.6 rows per source row cannot all be whole
}

TEST(SharpScaler, FlatColourStaysExactAtAnySizeAndPitchIsKept) {
  RgbFrame flat{720, 400, std::vector<uint32_t>(720 * 400, 0xFFAA5500)};
  SharpScaler scaler;
  const int w = 1013, h = 761, pitch = 1020;
  std::vector<uint32_t> out(static_cast<size_t>(pitch) * h, 0x12345678);
  scaler.scale(flat, w, h, out.data(), pitch);
  int wrong = 0, touched = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < pitch; ++x) {
      const uint32_t p = out[static_cast<size_t>(y) * pitch + x];
      if (x < w)
        wrong += p != 0xFFAA5500;
      else
        touched += p != 0x12345678;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(touched, 0);
}

// A picture that differs from the last only in some rows, scaled again
// over the last scaling, gives what a whole scaling of it gives: at exact
// multiples, at blended sizes, and at a size not a multiple of the width.
TEST(SharpScaler, ScalingOnlyTheChangedRowsEqualsScalingAll) {
  const std::pair<int, int> sizes[] = {{960, 720}, {1280, 960}, {1000, 750}, {640, 480}};
  const std::vector<int> changedRows = {0, 57, 58, 123, 199};
  for (const auto& [width, height] : sizes) {
    const RgbFrame before = numberedPicture(320, 200);
    RgbFrame after = before;
    std::array<uint8_t, 200> flags{};
    for (int row : changedRows) {
      flags[static_cast<size_t>(row)] = 1;
      for (int x = 0; x < 320; ++x) after.pixels[static_cast<size_t>(row * 320 + x)] ^= 0x00FFFFFFu;
    }
    const int pitch = width + 3;
    std::vector<uint32_t> updated(static_cast<size_t>(pitch) * height), whole = updated;
    SharpScaler scaler;
    scaler.scale(before, width, height, updated.data(), pitch);
    scaler.scaleChangedRows(after, width, height, updated.data(), pitch, flags);
    SharpScaler().scale(after, width, height, whole.data(), pitch);
    EXPECT_TRUE(updated == whole) << width << "x" << height;
  }
}

}  // namespace
}  // namespace vantrel
