// SPDX-License-Identifier: GPL-2.0-or-later
// A flower in bloom against a soft sky: eight petals shading out from the
// heart, a heart of seeds in a whorl, a stem with two leaves. Each part
// keeps to one run of the palette with a gentle gradient, the bloom one
// run from the sky, so it keeps its own hue however far the colours turn.
#include <cmath>

#include "data/flow_field.h"
#include "data/pictures.h"

namespace vantrel::data {
namespace {

constexpr double kCentreX = 160, kCentreY = 84;
constexpr double kHeartRadius = 16;
constexpr double kPetalReach = 72;

enum class Part { Sky, Petal, Rim, Heart, Leaf, Stem };

double petalRadius(double angle) { return kPetalReach * (0.55 + 0.45 * std::pow(std::abs(std::cos(angle * 4)), 0.8)); }

// A leaf as an almond round the line from `(bx, by)` out along `angle`;
// `across` is how far off that line, as a share of the leaf's half width.
bool inLeaf(double x, double y, double bx, double by, double angle, double length, double& along, double& across) {
  const double dx = x - bx, dy = y - by;
  along = dx * std::cos(angle) + dy * std::sin(angle);
  const double side = -dx * std::sin(angle) + dy * std::cos(angle);
  if (along < 0 || along > length) return false;
  const double halfWidth = 15 * std::pow(std::sin(along / length * std::numbers::pi), 0.8);
  across = halfWidth > 0 ? std::abs(side) / halfWidth : 1;
  return across < 1;
}

struct Point {
  Part part;
  double value;  // the index, before it wraps to 8 bits
};

Point flower(double x, double y) {
  const double dx = x - kCentreX, dy = y - kCentreY;
  const double distance = std::hypot(dx, dy);
  const double angle = std::atan2(dy, dx);
  if (distance < kHeartRadius) return {Part::Heart, 100 + distance * 0.7 + 2.5 * std::sin(angle * 9 + distance * 0.6)};
  const double reach = petalRadius(angle);
  if (distance < reach) {
    if (reach - distance < 1.5) return {Part::Rim, 66};
    // Lighter towards the tips, a crease down each petal's middle.
    return {Part::Petal, 70 + (distance - kHeartRadius) * 0.42 - 4 * std::pow(std::abs(std::cos(angle * 4)), 6)};
  }
  double along = 0, across = 0;
  if (inLeaf(x, y, kCentreX - 1, 164, -2.45, 58, along, across) ||
      inLeaf(x, y, kCentreX + 1, 178, -0.6, 52, along, across))
    return {Part::Leaf, 200 + along * 0.3 + across * 8};
  if (std::abs(dx + 2 * std::sin(y / 30)) < 2.5 && y > kCentreY) return {Part::Stem, 214 + (y - kCentreY) * 0.05};
  // The sky: a slow halo round the bloom.
  return {Part::Sky, 134 + distance * 0.12 + 2 * std::sin(x / 50)};
}

}  // namespace

Picture flowerPicture() {
  return fillField([](double x, double y) { return flower(x, y).value; });
}

FigureMask flowerBloom() {
  return maskOf([](double x, double y) {
    const Part part = flower(x, y).part;
    return part == Part::Petal || part == Part::Rim || part == Part::Heart;
  });
}

}  // namespace vantrel::data
