// SPDX-License-Identifier: GPL-2.0-or-later
// A sailing boat on a rolling sea under a banded sky and a low sun: the
// sea's wave rows, the sky's bands and the sails' folds each flow their
// own way as the colours turn.
#include <algorithm>
#include <cmath>

#include "data/flow_field.h"
#include "data/pictures.h"

namespace vantrel::data {
namespace {

constexpr double kSea = 122;
constexpr double kMast = 168;

double waveHeight(double x) { return 2.5 * std::sin(x / 13) + 1.5 * std::sin(x / 5.3 + 1); }

double boat(double x, double y) {
  // The hull: a long wedge whose stern rises to the right.
  const double deck = kSea - 8 - (x - 110) * 0.02;
  const double keel = kSea + 4;
  const double bow = 112 + (y - deck) * 1.6, stern = 226 - (y - deck) * 1.1;
  if (y >= deck && y < keel && x > bow && x < stern) return y - deck < 2 ? 250 : 96 + x * 0.5;
  if (std::abs(x - kMast) < 1.5 && y > 30 && y < deck) return 250;
  // The mainsail behind the mast and the jib before it, folds running down.
  if (x < kMast - 2 && y > 34 && y < deck - 3 && x > kMast - 2 - (y - 34) * 0.75)
    return 140 + y * 2 + (kMast - x) * 0.3;
  if (x > kMast + 2 && y > 40 && y < deck - 3 && x < kMast + 2 + (y - 40) * 0.52) return 180 + y * 2;
  if (y >= kSea + waveHeight(x)) {
    const double depth = y - kSea;
    return 16 + depth * 9 + 14 * std::sin(x / (6 + depth * 0.5) + depth * 1.3);
  }
  // The sun low over the sea, its rings widening, then the sky's bands.
  const double sun = std::hypot(x - 84, (y - 88) * 1.1);
  if (sun < 20) return 224 + sun * 1.2;
  return 255 - y * 1.8 - 40 / (sun / 20 + 0.5);
}

}  // namespace

Picture boatPicture() { return fillField(boat); }

}  // namespace vantrel::data
