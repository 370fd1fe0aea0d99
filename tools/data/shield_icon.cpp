// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/shield_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace vantrel::data {
namespace {

using Rgb = std::array<uint8_t, 3>;

// The logo's colours: a silver rim, a navy field under a black title band,
// the red V and the green stone at its foot.
constexpr Rgb kRim{200, 204, 216};
constexpr Rgb kField{20, 24, 124};
constexpr Rgb kBand{8, 8, 20};
constexpr Rgb kLetter{220, 28, 28};
constexpr Rgb kStone{44, 200, 72};

// Everything is measured on a unit square, y downwards. The shield has
// straight sides down to kSideEnd, then narrows along a parabola (a
// quadratic Bezier in the SVG) to its point.
struct Shield {
  double halfWidth, top, sideEnd, point;

  // The same shield moved in by `inset` on every side.
  Shield inset(double by) const { return {halfWidth - by, top + by, sideEnd, point - 1.6 * by}; }

  bool contains(double x, double y) const {
    if (y < top || y > point) return false;
    const double dx = std::abs(x - 0.5);
    if (y <= sideEnd) return dx <= halfWidth;
    const double s = (y - sideEnd) / (point - sideEnd);
    return dx <= halfWidth * (1 - s * s);
  }
};
constexpr Shield kShield{0.36, 0.03, 0.50, 0.98};

// The title band's lower edge, and the V as two strokes from its top
// corners to its foot, mirrored about the middle.
constexpr double kBandBottom = 0.17;
constexpr double kLetterTopX = 0.20, kLetterTop = 0.24, kLetterFoot = 0.74;
constexpr double kLetterHalfStroke = 0.047;
constexpr double kStoneY = 0.84, kStoneRadius = 0.05;

// The rim is about a sixteenth of the size and at least one pixel; the V's
// strokes are at least two pixels wide, and the stone at least one.
struct Grid {
  int size;
  double pixel() const { return 1.0 / size; }
  int rim() const { return std::max(1, size / 16); }
  int stroke() const { return std::max(2, static_cast<int>(std::lround(2 * kLetterHalfStroke * size))); }
  double stoneRadius() const { return std::max(kStoneRadius, 1.0 * pixel()); }
  bool hasBand() const { return size >= 32; }
};

// Whether pixel (column, row) is on the V: row by row, each stroke is a run
// of stroke() pixels stepping evenly from a top corner to the foot, so its
// stairs are regular; the right stroke mirrors the left.
bool onLetter(const Grid& grid, int column, int row) {
  const int top = static_cast<int>(std::lround(kLetterTop * grid.size));
  const int foot = static_cast<int>(std::lround(kLetterFoot * grid.size));
  if (row < top || row > foot) return false;
  const int width = grid.stroke();
  const double topLeft = (0.5 - kLetterTopX) * grid.size - width / 2.0, footLeft = (grid.size - width) / 2.0;
  const double along = static_cast<double>(row - top) / (foot - top);
  const int left = static_cast<int>(std::lround(topLeft + (footLeft - topLeft) * along));
  const int mirrored = std::min(column, grid.size - 1 - column);
  return mirrored >= left && mirrored < left + width;
}

bool inShield(const Grid& grid, int column, int row) {
  return kShield.contains((column + 0.5) / grid.size, (row + 0.5) / grid.size);
}

// A pixel is rim when the outside is within rim() steps of it, so the rim
// closes round the point as well as along the sides.
bool onRim(const Grid& grid, int column, int row) {
  const int reach = grid.rim();
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = std::abs(dy) - reach; dx <= reach - std::abs(dy); ++dx)
      if (!inShield(grid, column + dx, row + dy)) return true;
  return false;
}

const Rgb* colourAt(const Grid& grid, int column, int row) {
  const double x = (column + 0.5) / grid.size, y = (row + 0.5) / grid.size;
  if (!inShield(grid, column, row)) return nullptr;
  if (onRim(grid, column, row)) return &kRim;
  if (grid.hasBand() && y < kBandBottom) return &kBand;
  if (std::abs(x - 0.5) + std::abs(y - kStoneY) <= grid.stoneRadius()) return &kStone;
  if (onLetter(grid, column, row)) return &kLetter;
  return &kField;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", std::round(value * 2560) / 10);
  return text;
}

std::string point(double x, double y) { return number(x) + "," + number(y); }

// Appends each piece in turn (GCC 12 warns wrongly about "literal" + string).
std::string joined(std::initializer_list<std::string> pieces) {
  std::string text;
  for (const std::string& piece : pieces) text += piece;
  return text;
}

std::string shieldPath(const Shield& shield) {
  const double left = 0.5 - shield.halfWidth, right = 0.5 + shield.halfWidth;
  const double control = (shield.sideEnd + shield.point) / 2;
  return joined({"M", point(left, shield.top), " L", point(right, shield.top), " L", point(right, shield.sideEnd), " Q",
                 point(right, control), " ", point(0.5, shield.point), " Q", point(left, control), " ",
                 point(left, shield.sideEnd), " Z"});
}

std::string colour(const Rgb& rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return text;
}

}  // namespace

std::vector<uint8_t> shieldIconRgba(int size) {
  const Grid grid{size};
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const Rgb* rgb = colourAt(grid, column, row);
      if (!rgb) continue;
      uint8_t* pixel = &rgba[(static_cast<size_t>(row) * size + column) * 4];
      std::copy(rgb->begin(), rgb->end(), pixel);
      pixel[3] = 255;
    }
  }
  return rgba;
}

std::string shieldIconSvg() {
  const double rim = 1.0 / 16;
  const Shield field = kShield.inset(rim);
  const double bandLeft = 0.5 - field.halfWidth;
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
  svg += "  <path fill=\"" + colour(kRim) + "\" d=\"" + shieldPath(kShield) + "\"/>\n";
  svg += "  <path fill=\"" + colour(kField) + "\" d=\"" + shieldPath(field) + "\"/>\n";
  svg += "  <rect fill=\"" + colour(kBand) + "\" x=\"" + number(bandLeft) + "\" y=\"" + number(field.top) +
         "\" width=\"" + number(2 * field.halfWidth) + "\" height=\"" + number(kBandBottom - field.top) + "\"/>\n";
  svg += "  <path fill=\"none\" stroke=\"" + colour(kLetter) + "\" stroke-width=\"" + number(2 * kLetterHalfStroke) +
         "\" d=\"M" + point(0.5 - kLetterTopX, kLetterTop) + " L" + point(0.5, kLetterFoot) + " L" +
         point(0.5 + kLetterTopX, kLetterTop) + "\"/>\n";
  svg += "  <path fill=\"" + colour(kStone) + "\" d=\"M" + point(0.5, kStoneY - kStoneRadius) + " L" +
         point(0.5 + kStoneRadius, kStoneY) + " L" + point(0.5, kStoneY + kStoneRadius) + " L" +
         point(0.5 - kStoneRadius, kStoneY) + " Z\"/>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace vantrel::data
