// SPDX-License-Identifier: GPL-2.0-or-later
// A snail shell lying on rippled sand: its whorl widens as a logarithmic
// spiral, its colours run along the whorl, and ribs cross it.
#include <algorithm>
#include <cmath>

#include "data/flow_field.h"
#include "data/pictures.h"

namespace vantrel::data {
namespace {

constexpr double kCentreX = 150, kCentreY = 92;
constexpr double kGrowth = 0.16;  // the whorl's radius grows by e^(kGrowth * angle)
constexpr double kInner = 3.0;
constexpr double kTurns = 3.05;  // whorls from the tip to the mouth

double shell(double x, double y) {
  const double dx = x - kCentreX, dy = (y - kCentreY) * 1.1;
  const double distance = std::hypot(dx, dy);
  const double angle = std::atan2(dy, dx);
  if (distance > kInner) {
    // Which whorl this point lies in, counted out from the tip.
    const double unrolled = std::log(distance / kInner) / kGrowth;
    const double whorl = std::floor((unrolled - angle) / kTurn);
    const double along = angle + kTurn * whorl;  // the angle along the spiral
    const double within = (unrolled - angle) / kTurn - whorl;
    if (along < kTurn * kTurns && along > 0) {
      if (within < 0.08 || within > 0.95) return 20 + along * 4;  // the seam between whorls
      const double rib = std::fmod(along * 7, kTurn) < 0.7 ? 48 : 0;
      return 64 + along * 14 + within * 20 + rib;
    }
  }
  // Sand: ripples that run across, shading darker towards the front.
  return 190 + y * 1.2 + 9 * std::sin(x / 11 + y / 5 + 2 * std::sin(y / 17));
}

}  // namespace

Picture shellPicture() { return fillField(shell); }

}  // namespace vantrel::data
