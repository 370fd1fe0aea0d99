// SPDX-License-Identifier: GPL-2.0-or-later
// The closing picture: day breaking over three ranges of mountains, rays
// fanning out from behind the middle peak, and the show's name on the
// lake in front of them, in the large lettering with two rings round it.
#include <algorithm>
#include <cmath>

#include "data/flow_field.h"
#include "data/lettering.h"
#include "data/pictures.h"

namespace vantrel::data {
namespace {

constexpr double kDawnX = 160, kDawnY = 74;
constexpr double kShore = 138;

double farRange(double x) { return 70 + 16 * std::cos((x - 160) / 52) - 6 * std::sin(x / 17); }
double middleRange(double x) { return 96 - 34 * std::exp(-std::pow((x - 160) / 46, 2)) + 5 * std::sin(x / 9.5); }
double nearRange(double x) {
  return 118 - 22 * std::max(std::exp(-std::pow((x - 40) / 38, 2)), std::exp(-std::pow((x - 282) / 34, 2))) +
         3 * std::sin(x / 4.1);
}

double land(double x, double y) {
  if (y > nearRange(x)) return 144 + (y - nearRange(x)) * 5;
  if (y > middleRange(x)) return 96 + (y - middleRange(x)) * 3 + x * 0.05;
  if (y > farRange(x)) return 48 + (y - farRange(x)) * 2;
  // The rays from behind the middle peak, fanning as the colours flow out.
  const double angle = std::atan2(y - kDawnY, x - kDawnX);
  const double distance = std::hypot(x - kDawnX, (y - kDawnY) * 1.2);
  return 208 + 12 * std::cos(angle * 18) - distance * 0.6;
}

double closing(double x, double y) {
  if (y < kShore) return land(x, y);
  // The lake mirrors the land, broken by ripples, and darkens forwards.
  const double depth = y - kShore;
  const double ripple = 2.5 * std::sin(y * 1.3 + std::sin(x / 14));
  return land(x + ripple, kShore - depth * 1.7) + depth * 2;
}

// Whether a letter pixel lies within `reach` of (x, y).
bool near(const LetterMask& mask, int x, int y, int reach) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (dx * dx + dy * dy <= reach * reach + reach && mask.at(x + dx, y + dy)) return true;
  return false;
}

}  // namespace

Picture closingPicture() {
  Picture picture = fillField(closing);
  const LetterMask name = strokeLettering("VANTREL", kClosingTitleSize);
  const int left = (kPictureWidth - name.width) / 2;
  for (int y = -kClosingRingReach; y < name.height + kClosingRingReach; ++y)
    for (int x = -kClosingRingReach; x < name.width + kClosingRingReach; ++x) {
      uint8_t index;
      if (name.at(x, y))
        index = kClosingLetters;
      else if (near(name, x, y, kClosingRingReach / 2))
        index = kClosingInnerRing;
      else if (near(name, x, y, kClosingRingReach))
        index = kClosingOuterRing;
      else
        continue;
      picture.at(left + x, kClosingTitleTop + y) = index;
    }
  return picture;
}

}  // namespace vantrel::data
