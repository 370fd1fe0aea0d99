// SPDX-License-Identifier: GPL-2.0-or-later
// The closing picture: day breaking over three ranges of mountains, rays
// fanning out from behind the middle peak, and the show's name on the
// still lake in front of them, in the large lettering with two rings
// round it. The land and the lake are broad ramps: the rays alone move
// fast as the colours turn, for the music is at its quietest here.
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
         3 * std::abs(std::sin(x / 13.0)) + 1.5 * std::sin(x / 5.3);
}

struct Point {
  bool land;     // a range or the lake, not the sky
  double value;  // the index, before it wraps to 8 bits
};

// The ranges in broad ramps, lit from the dawn behind them: each shades
// slowly down its slopes and a little across, so only the rays move fast.
Point land(double x, double y) {
  const double across = std::abs(x - kDawnX) * 0.04;
  if (y > nearRange(x)) return {true, 150 + (y - nearRange(x)) * 0.3 + across};
  if (y > middleRange(x)) return {true, 100 + (y - middleRange(x)) * 0.3 + across};
  if (y > farRange(x)) return {true, 56 + (y - farRange(x)) * 0.3 + across};
  // The rays from behind the middle peak, fanning as the colours flow out.
  const double angle = std::atan2(y - kDawnY, x - kDawnX);
  const double distance = std::hypot(x - kDawnX, (y - kDawnY) * 1.2);
  return {false, 208 + 12 * std::cos(angle * 18) - distance * 0.6};
}

Point closing(double x, double y) {
  if (y < kShore) return land(x, y);
  // The still lake mirrors the ranges, their edges stirred by low ripples;
  // where it mirrors the sky it holds one slow ramp, a little darker forwards.
  const double depth = y - kShore;
  const double ripple = 1.2 * std::sin(y * 0.8 + std::sin(x / 20));
  const Point mirrored = land(x + ripple, kShore - depth * 1.7);
  if (mirrored.land) return {true, mirrored.value + 4};
  return {true, 196 + depth * 0.25};
}

// Whether a letter pixel lies within `reach` of (x, y).
bool near(const LetterMask& mask, int x, int y, int reach) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (dx * dx + dy * dy <= reach * reach + reach && mask.at(x + dx, y + dy)) return true;
  return false;
}

}  // namespace

FigureMask closingLand() {
  return maskOf([](double x, double y) { return closing(x, y).land; });
}

Picture closingPicture() {
  Picture picture = fillField([](double x, double y) { return closing(x, y).value; });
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
