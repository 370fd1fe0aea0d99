// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Pictures whose colour indexes run in gradients, so that the colours flow
// through them as the scenes rotate the palette: a field gives each pixel a
// value whose low 8 bits are its index.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "data/figure_ground.h"
#include "data/picture.h"

namespace vantrel::data {

inline constexpr double kTurn = 2 * std::numbers::pi;

// `field(x, y)` for every pixel, x and y its column and row.
template <typename Field>
Picture fillField(Field field) {
  Picture picture;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x)
      picture.at(x, y) = static_cast<uint8_t>(static_cast<long>(std::floor(field(x + 0.5, y + 0.5))) & 0xFF);
  return picture;
}

// `inFigure(x, y)` for every pixel, with x and y as `fillField` gives them.
template <typename InFigure>
FigureMask maskOf(InFigure inFigure) {
  FigureMask mask(kPictureBytes, false);
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x)
      mask[static_cast<size_t>(y) * kPictureWidth + x] = inFigure(x + 0.5, y + 0.5);
  return mask;
}

}  // namespace vantrel::data
