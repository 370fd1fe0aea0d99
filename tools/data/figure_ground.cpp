// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/figure_ground.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace vantrel::data {
namespace {

// Row-major offset, used for every mask lookup here; x and y must already lie inside the picture,
// as nothing is checked.
size_t at(int x, int y) { return static_cast<size_t>(y) * kPictureWidth + x; }

// The ground within `reach` pixels (a square) of the figure.
FigureMask groundAround(const FigureMask& figure, int reach) {
  FigureMask near(figure.size(), false);
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      if (!figure[at(x, y)]) continue;
      for (int v = std::max(0, y - reach); v <= std::min(kPictureHeight - 1, y + reach); ++v)
        for (int u = std::max(0, x - reach); u <= std::min(kPictureWidth - 1, x + reach); ++u) near[at(u, v)] = true;
    }
  // The squares cover figure pixels too, so those are cleared last; otherwise the figure would
  // count as its own ground.
  for (size_t i = 0; i < near.size(); ++i) near[i] = near[i] && !figure[i];
  return near;
}

// How many pixels of `region` hold each index.
std::array<int, 256> indexCounts(const Picture& picture, const FigureMask& region) {
  std::array<int, 256> counts{};
  for (size_t i = 0; i < region.size(); ++i)
    if (region[i]) ++counts[picture.pixels[i]];
  return counts;
}

// Pools the index counts into four hues as they fall after `turn`. A tie goes to the lowest hue,
// and an empty region yields 0.
int dominantHue(const std::array<int, 256>& counts, int turn) {
  std::array<int, 4> hues{};
  for (int index = 0; index < 256; ++index) hues[static_cast<size_t>(hueAfterTurn(index, turn))] += counts[index];
  return static_cast<int>(std::max_element(hues.begin(), hues.end()) - hues.begin());
}

}  // namespace

int turnsFigureStandsApart(const Picture& picture, const FigureMask& figure, int reach) {
  // Turning moves no pixels, so one count per region serves all 256 turns.
  const auto figureCounts = indexCounts(picture, figure);
  const auto groundCounts = indexCounts(picture, groundAround(figure, reach));
  int apart = 0;
  for (int turn = 0; turn < 256; ++turn) apart += dominantHue(figureCounts, turn) != dominantHue(groundCounts, turn);
  return apart;
}

double meanStepInside(const Picture& picture, const FigureMask& area, int edge, Neighbours neighbours) {
  // Exactly one of dx and dy is 1; starting the loops there keeps the left or upper neighbour
  // inside the picture.
  const int dx = neighbours == Neighbours::AlongRows ? 1 : 0, dy = 1 - dx;
  long sum = 0, steps = 0;
  for (int y = dy; y < kPictureHeight; ++y)
    for (int x = dx; x < kPictureWidth; ++x) {
      if (!area[at(x, y)] || !area[at(x - dx, y - dy)]) continue;
      const int d = std::abs(picture.at(x, y) - picture.at(x - dx, y - dy));
      // The shorter way round the ring of 256: indexes 250 and 4 differ by 246, giving a step of
      // 10.
      const int step = std::min(d, 256 - d);
      if (step > edge) continue;
      sum += step;
      ++steps;
    }
  // With no pair counted the mean is 0, avoiding a division by zero.
  return steps > 0 ? static_cast<double>(sum) / static_cast<double>(steps) : 0;
}

}  // namespace vantrel::data
