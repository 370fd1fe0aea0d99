// SPDX-License-Identifier: GPL-2.0-or-later
// A flower in bloom against the sky: eight petals whose rings flow out
// from the heart, a heart of seeds in a whorl, a stem with two leaves.
#include <algorithm>
#include <cmath>

#include "data/flow_field.h"
#include "data/pictures.h"

namespace vantrel::data {
namespace {

constexpr double kCentreX = 160, kCentreY = 82;
constexpr double kHeartRadius = 17;
constexpr double kPetalReach = 74;

double petalRadius(double angle) { return kPetalReach * (0.5 + 0.5 * std::pow(std::abs(std::cos(angle * 4)), 0.7)); }

// A leaf as an almond round the line from `(bx, by)` out along `angle`.
bool inLeaf(double x, double y, double bx, double by, double angle, double length, double& along) {
  const double dx = x - bx, dy = y - by;
  along = dx * std::cos(angle) + dy * std::sin(angle);
  const double across = -dx * std::sin(angle) + dy * std::cos(angle);
  if (along < 0 || along > length) return false;
  const double t = along / length;
  return std::abs(across) < 14 * std::sin(t * std::numbers::pi);
}

double flower(double x, double y) {
  const double dx = x - kCentreX, dy = y - kCentreY;
  const double distance = std::hypot(dx, dy);
  const double angle = std::atan2(dy, dx);
  if (distance < kHeartRadius) return 160 + distance * 3 + 24 * std::sin(angle * 13 + distance * 0.9);
  const double reach = petalRadius(angle);
  if (distance < reach) {
    // A dark rim where a petal meets the sky, and a crease down its middle.
    if (reach - distance < 2.2) return 32 + distance;
    return 64 + distance * 3 + 10 * std::abs(std::sin(angle * 4));
  }
  double along = 0;
  if (inLeaf(x, y, kCentreX, 160, -2.5, 56, along)) return 128 + along * 2;
  if (inLeaf(x, y, kCentreX, 176, -0.55, 50, along)) return 128 + along * 2;
  if (std::abs(dx + 2 * std::sin(y / 30)) < 3 && y > kCentreY) return 140 + y * 2;
  // The sky: soft bands that sink as the colours flow.
  return 240 - y * 1.5 + 6 * std::sin(x / 40);
}

}  // namespace

Picture flowerPicture() { return fillField(flower); }

}  // namespace vantrel::data
