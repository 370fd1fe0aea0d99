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

// Half the shield's width in row y, unrounded: a bevelled top, straight
// sides, then curving in to a point that closes in the last row, so the
// whole shield lies within the picture and every row down to the last is lit.
double shieldHalfWidth(double y) {
  if (y < 21) return 62 + (y - kLogoFirstRow);
  if (y <= 110) return 70;
  const double t = (y - 110) / (kBottom - 110);
  return 70 * (1 - std::pow(std::min(t, 1.0), 1.7));
}

// How much of the pixel at offset `inside` (from an edge at 0, positive
// inwards) the shape covers: the edge pixels take in-between shades.
double coverage(double inside) { return std::clamp(inside + 0.5, 0.0, 1.0); }

// The light comes from the upper left: a rim faces it by its outward
// normal (nx, ny), from 1 facing it to -1 facing away.
double facing(double nx, double ny) {
  const double length = std::hypot(nx, ny);
  return length > 0 ? -(nx + ny) / (length * std::sqrt(2.0)) : 0;
}

// The big V: two bevelled red strokes meeting low in the shield, each with
// a highlight along its upper-left edge and shaded edges against the blue.
// Returns false where neither stroke lies.
bool paintV(Picture& picture, int x, int y) {
  if (y < 50 || y > 170) return false;
  const double progress = (y + 0.5 - 50) / 120.0;
  // Across each stroke, measured square to it: the strokes lean by 48 in 120.
  constexpr double kLean = 120 / 130.0;  // cos of the strokes' lean
  constexpr double kHalf = 9 * kLean;
  const double left = (x + 0.5 - (kCentre - 48 + 48 * progress)) * kLean;
  const double right = (x + 0.5 - (kCentre + 48 - 48 * progress)) * kLean;
  const double inLeft = kHalf - std::abs(left), inRight = kHalf - std::abs(right);
  const bool leftStroke = inLeft >= inRight;
  const double inside = std::max(inLeft, inRight), across = leftStroke ? left : right;
  if (inside <= -0.5) return false;
  // The left stroke faces the light, the right one turns from it.
  const double level = leftStroke ? 29 - (across + kHalf) * 0.6 : 23 - (across + kHalf) * 0.5;
  const bool upperLeftEdge = across < 0 && inside >= 0.5 && inside < 1.5;
  const double lit = upperLeftEdge ? 31 : level;
  picture.at(x, y) = sceneRed(std::max(1, static_cast<int>(std::lround(lit * coverage(inside)))));
  return true;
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
    const double halfWidth = shieldHalfWidth(y + 0.5);
    // The side's outward normal: out across, and down where the sides curve in.
    const double slope = shieldHalfWidth(y + 1.0) - shieldHalfWidth(y + 0.0);
    for (int x = kCentre - static_cast<int>(halfWidth) - 1; x <= kCentre + static_cast<int>(halfWidth) + 1; ++x) {
      const double dx = x + 0.5 - (kCentre + 0.5);
      const double fromSide = halfWidth + 0.5 - std::abs(dx), fromTop = y - kLogoFirstRow + 0.5;
      const double edge = std::min(fromSide, fromTop);
      if (edge <= 0) continue;
      if (edge < 2) {
        // The outer rim, its outermost pixel shaded by how much it covers.
        picture.at(x, y) = sceneGrey(std::max(1, static_cast<int>(std::lround(30 * coverage(edge - 0.5)))));
      } else if (edge < 5) {
        const double light = fromTop <= fromSide ? facing(0, -1) : facing(dx > 0 ? 1 : -1, -slope);
        picture.at(x, y) = sceneGrey(static_cast<int>(std::lround(17 + 5 * light)));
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
