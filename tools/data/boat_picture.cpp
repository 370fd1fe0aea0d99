// SPDX-License-Identifier: GPL-2.0-or-later
// A sailing boat on a calm sea under a low sun: a curved hull, a mainsail
// and a jib, the sea's swells narrowing towards the horizon, and the
// boat's reflection broken by them. The boat keeps to one run of the
// palette and the sea and sky to the next, so it keeps its own hue
// however far the colours turn.
#include <cmath>

#include "data/flow_field.h"
#include "data/pictures.h"

namespace vantrel::data {
namespace {

constexpr double kHorizon = 118;
constexpr double kMast = 166;
constexpr double kBow = 108, kStern = 226;  // the hull's ends
constexpr double kWaterline = kHorizon + 12;

// The deck's sheer rises to both ends; the hull's bottom curves up to them.
double deckAt(double x) { return kWaterline - 10 - 5 * std::pow((x - 172) / 60, 2); }
double bottomAt(double x) {
  const double t = (x - 167) / ((kStern - kBow) / 2);
  return kWaterline + 3 - 13 * (1 - std::sqrt(std::max(0.0, 1 - t * t)));
}

struct Point {
  bool boat;
  double value;  // the index, before it wraps to 8 bits
};

// The boat alone, nothing round it: `boat` false outside it.
Point boatAt(double x, double y) {
  if (x > kBow && x < kStern && y >= deckAt(x) && y < std::min(bottomAt(x), kWaterline + 1))
    return {true, y - deckAt(x) < 1.5 ? 100 : 72 + (y - deckAt(x)) * 0.6};
  const double deck = deckAt(kMast);
  if (std::abs(x - kMast) < 1.2 && y > 28 && y < deck) return {true, 110};
  // The mainsail behind the mast, its leech curving, and the jib before it.
  const double mainFoot = kMast - 2 - (y - 32) * 0.78 + 6 * std::sin((y - 32) / (deck - 36) * std::numbers::pi);
  if (x < kMast - 2 && y > 32 && y < deck - 3 && x > mainFoot) return {true, 88 + (kMast - x) * 0.15 + y * 0.05};
  if (x > kMast + 2 && y > 38 && y < deck - 3 && x < kMast + 2 + (y - 38) * 0.55) return {true, 94 + y * 0.04};
  return {false, 0};
}

Point boat(double x, double y) {
  if (const Point p = boatAt(x, y); p.boat) return p;
  if (y >= kHorizon) {
    const double depth = y - kHorizon;
    // The reflection, mirrored about the waterline and broken into the swells' rows.
    const double mirrorY = 2 * kWaterline - y + 1.2 * std::sin(y * 0.9);
    const double mirrorX = x + 2 * std::sin(y * 0.7 + x * 0.05);
    if (const Point p = boatAt(mirrorX, mirrorY); p.boat && std::fmod(depth * 0.7, 3) > 1) return {false, p.value};
    // Swells: rows that narrow towards the horizon as the sea recedes.
    const double rows = 30 / (depth + 6);
    return {false, 176 + depth * 0.1 + (2 + depth * 0.05) * std::sin(rows * 9 + x / (18 + depth))};
  }
  // The sun low over the sea, a soft halo round it, then the sky.
  const double sun = std::hypot(x - 84, (y - 92) * 1.1);
  if (sun < 11) return {false, 158};
  return {false, 140 + y * 0.1 + 12 / (sun / 14 + 1)};
}

}  // namespace

Picture boatPicture() {
  return fillField([](double x, double y) { return boat(x, y).value; });
}

FigureMask boatFigure() {
  return maskOf([](double x, double y) { return boat(x, y).boat; });
}

}  // namespace vantrel::data
