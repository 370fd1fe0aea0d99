// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/lettering.h"
#include "data/pictures.h"
#include "data/scene_colours.h"

namespace vantrel::data {
namespace {

constexpr int kCentre = 160;
constexpr int kBottom = 199;
constexpr int kGemRow = 184;

// Half the shield's width in row y: a bevelled top, straight sides, then
// curving in to a point that closes in the last row, so the whole shield
// lies within the picture and every row down to the last is lit.
int shieldHalfWidth(int y) {
  if (y < 21) return 62 + (y - kLogoFirstRow);
  if (y <= 110) return 70;
  const double t = (y - 110) / static_cast<double>(kBottom - 110);
  return static_cast<int>(std::lround(70 * (1 - std::pow(t, 1.7))));
}

// The big V: two bevelled red strokes meeting low in the shield.
bool paintV(Picture& picture, int x, int y) {
  if (y < 50 || y > 170) return false;
  const double progress = (y - 50) / 120.0;
  const double leftCentre = kCentre - 48 + 48 * progress;
  const double rightCentre = kCentre + 48 - 48 * progress;
  const double left = x - leftCentre;
  const double right = x - rightCentre;
  if (std::abs(left) <= 9) {
    picture.at(x, y) = sceneRed(31 - static_cast<int>((left + 9) * 0.8));
    return true;
  }
  if (std::abs(right) <= 9) {
    picture.at(x, y) = sceneRed(24 - static_cast<int>((right + 9) * 0.6));
    return true;
  }
  return false;
}

bool paintGem(Picture& picture, int x, int y) {
  const int distance = std::abs(x - kCentre) + std::abs(y - kGemRow) * 6 / 5;
  if (distance >= 11) return false;
  const bool upperLeft = x <= kCentre && y <= kGemRow;
  picture.at(x, y) = sceneGreen(upperLeft ? 30 - distance : 22 - distance);
  return true;
}

}  // namespace

Picture logoPicture() {
  Picture picture;
  for (int y = kLogoFirstRow; y <= kBottom; ++y) {
    const int halfWidth = shieldHalfWidth(y);
    for (int x = kCentre - halfWidth; x <= kCentre + halfWidth; ++x) {
      const int edge = std::min(halfWidth - std::abs(x - kCentre), y - kLogoFirstRow);
      if (edge < 2) {
        picture.at(x, y) = sceneGrey(30);
      } else if (edge < 5) {
        picture.at(x, y) = sceneGrey(x < kCentre ? 20 : 14);
      } else if (!paintV(picture, x, y) && !paintGem(picture, x, y)) {
        // Deep blue that lightens downwards, with a faint diagonal weave.
        const int weave = ((x + y) / 5) % 2;
        const int band = (y >= 20 && y <= 41) ? 2 : 5 + (y - kLogoFirstRow) * 9 / 186;
        picture.at(x, y) = sceneBlue(band + weave);
      }
    }
  }
  for (int x = kCentre - 64; x <= kCentre + 64; ++x) picture.at(x, 43) = sceneGrey(24);
  // The name in the small lettering, shaded from white down to a light
  // grey, over a black shadow.
  const LetterMask name = smallLettering("VANTREL");
  const int left = kCentre - name.width / 2;
  constexpr int kNameTop = 26;
  for (int y = 0; y <= name.height; ++y)
    for (int x = 0; x <= name.width; ++x) {
      if (name.at(x, y))
        picture.at(left + x, kNameTop + y) = sceneGrey(31 - y);
      else if (name.at(x - 1, y - 1))
        picture.at(left + x, kNameTop + y) = sceneBlue(0);
    }
  return picture;
}

}  // namespace vantrel::data
