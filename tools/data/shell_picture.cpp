// SPDX-License-Identifier: GPL-2.0-or-later
// A snail shell lying on rippled sand: its whorl widens as a logarithmic
// spiral, shading along the whorl, with soft ribs across it. The shell
// keeps to one run of the palette and the sand to the next, so the shell
// keeps its own hue however far the colours turn; it lies whole inside
// the frame.
#include <cmath>

#include "data/flow_field.h"
#include "data/pictures.h"

namespace vantrel::data {
namespace {

constexpr double kCentreX = 158, kCentreY = 98;
constexpr double kGrowth = 0.125;  // the whorl's radius grows by e^(kGrowth * angle)
constexpr double kInner = 3.2;
constexpr double kTurns = 3.0;  // whorls from the tip to the mouth

struct Point {
  bool shell;
  double value;  // the index, before it wraps to 8 bits
};

Point shell(double x, double y) {
  const double dx = x - kCentreX, dy = (y - kCentreY) * 1.12;
  const double distance = std::hypot(dx, dy);
  const double angle = std::atan2(dy, dx);
  if (distance > kInner) {
    // Which whorl this point lies in, counted out from the tip.
    const double unrolled = std::log(distance / kInner) / kGrowth;
    const double whorl = std::floor((unrolled - angle) / kTurn);
    const double along = angle + kTurn * whorl;  // the angle along the spiral
    const double within = (unrolled - angle) / kTurn - whorl;
    if (along < kTurn * kTurns && along > 0) {
      if (within < 0.07 || within > 0.95) return {true, 8};  // the seam between whorls
      const double rib = 3 * std::pow(std::cos(along * 6), 2);
      return {true, 12 + along * 0.9 + within * 6 + rib};
    }
  }
  // Sand: low ripples that run across, a little darker towards the front.
  return {false, 84 + y * 0.05 + 2.5 * std::sin(x / 14 + y / 6 + 2 * std::sin(y / 19))};
}

}  // namespace

Picture shellPicture() {
  return fillField([](double x, double y) { return shell(x, y).value; });
}

FigureMask shellFigure() {
  return maskOf([](double x, double y) { return shell(x, y).shell; });
}

}  // namespace vantrel::data
