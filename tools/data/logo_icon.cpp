// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/logo_icon.h"

#include <array>
#include <cmath>

#include "data/pictures.h"
#include "display/dac.h"
#include "show/scene_palette.h"

namespace vantrel::data {
namespace {

// A VGA 320x200 picture shown 4:3 has pixels 1.2 times as tall as wide.
constexpr double kPixelHeight = 1.2;
// The shield spans columns 90 to 230 and rows 13 to 199, 224 square units
// tall once stretched; the square is a little larger so the point and the
// top do not touch the icon's edge.
constexpr double kCentreX = 160.5, kCentreY = (kLogoFirstRow + 200) / 2.0 * kPixelHeight;
constexpr double kSide = 232;
// Samples per output pixel in each direction: enough to average a 1.2 x 1
// source pixel into even the largest icon without gaps.
constexpr int kSamples = 8;

}  // namespace

std::vector<uint8_t> logoIconRgba(int size) {
  Dac dac;
  writeScenePalette(dac);
  const Picture logo = logoPicture();
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      // Colour sums weighted by coverage, so edges blend into transparency.
      std::array<double, 3> sum{};
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double ux = (column + (sx + 0.5) / kSamples) / size - 0.5;
          const double uy = (row + (sy + 0.5) / kSamples) / size - 0.5;
          const int x = static_cast<int>(std::floor(kCentreX + ux * kSide));
          const int y = static_cast<int>(std::floor((kCentreY + uy * kSide) / kPixelHeight));
          if (x < 0 || x >= kPictureWidth || y < 0 || y >= kPictureHeight) continue;
          const uint8_t index = logo.at(x, y);
          if (index == 0) continue;
          const Dac::Entry& colour = dac.entries()[index];
          for (int c = 0; c < 3; ++c) sum[c] += expand6to8(colour[c]);
          ++covered;
        }
      }
      uint8_t* pixel = &rgba[(static_cast<size_t>(row) * size + column) * 4];
      for (int c = 0; c < 3; ++c) pixel[c] = covered ? static_cast<uint8_t>(std::lround(sum[c] / covered)) : 0;
      pixel[3] = static_cast<uint8_t>(std::lround(255.0 * covered / (kSamples * kSamples)));
    }
  }
  return rgba;
}

}  // namespace vantrel::data
