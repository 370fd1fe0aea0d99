// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/lettering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vantrel::data {
namespace {

// The small face: strokes two pixels wide, widths to suit each letter.
struct SmallGlyph {
  char letter;
  // The first row's length is taken as the glyph's width, so all rows of a glyph must be equally
  // long.
  std::array<const char*, kSmallLetterRows> rows;
};

constexpr std::array<SmallGlyph, 7> kSmallGlyphs = {{
    {'V',
     {"##...##", "##...##", "##...##", "##...##", ".##.##.", ".##.##.", ".##.##.", "..###..", "..###..", "...#..."}},
    {'A',
     {"..###..", ".##.##.", "##...##", "##...##", "##...##", "#######", "##...##", "##...##", "##...##", "##...##"}},
    {'N',
     {"##...##", "###..##", "###..##", "####.##", "##.####", "##..###", "##..###", "##...##", "##...##", "##...##"}},
    {'T', {"######", "######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##.."}},
    {'R',
     {"######.", "##...##", "##...##", "##...##", "######.", "##.##..", "##..##.", "##..##.", "##...##", "##...##"}},
    {'E', {"######", "##....", "##....", "##....", "#####.", "##....", "##....", "##....", "##....", "######"}},
    {'L', {"##....", "##....", "##....", "##....", "##....", "##....", "##....", "##....", "##....", "######"}},
}};

// A character outside the table, such as a space or a lower-case letter, throws instead of leaving
// a gap.
const SmallGlyph& smallGlyph(char letter) {
  for (const SmallGlyph& glyph : kSmallGlyphs)
    if (glyph.letter == letter) return glyph;
  throw std::invalid_argument(std::string("no small letter ") + letter);
}

// The large face: polylines on a grid 4 wide and 6 tall.
struct Point {
  double x, y;
};
struct StrokeGlyph {
  char letter;
  // Each inner list is one polyline whose neighbouring points are joined. y grows downwards, so V
  // runs from the top left {0, 0} to its point at {2, 6}.
  std::vector<std::vector<Point>> strokes;
};

// Built on the first call and kept until the program ends, so the references strokeGlyph returns
// stay valid.
const std::vector<StrokeGlyph>& strokeGlyphs() {
  static const std::vector<StrokeGlyph> glyphs = {
      {'V', {{{0, 0}, {2, 6}, {4, 0}}}},
      {'A', {{{0, 6}, {2, 0}, {4, 6}}, {{0.9, 3.9}, {3.1, 3.9}}}},
      {'N', {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
      {'T', {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
      {'R', {{{0, 6}, {0, 0}, {3, 0}, {4, 0.8}, {4, 2.2}, {3, 3}, {0, 3}}, {{2.2, 3}, {4, 6}}}},
      {'E', {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}}},
      {'L', {{{0, 0}, {0, 6}, {4, 6}}}},
  };
  return glyphs;
}

const StrokeGlyph& strokeGlyph(char letter) {
  for (const StrokeGlyph& glyph : strokeGlyphs())
    if (glyph.letter == letter) return glyph;
  throw std::invalid_argument(std::string("no stroke letter ") + letter);
}

double distanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // Projects p on the line through a and b and clamps t, so a point beyond an end is measured to
  // that end: for a = (0, 0), b = (4, 0), p = (5, 1), t drops from 1.25 to 1 and the distance is
  // the square root of 2. A segment without length takes t = 0 to avoid dividing by zero.
  const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

LetterMask smallLettering(std::string_view text) {
  LetterMask mask;
  mask.height = kSmallLetterRows;
  // Each letter adds its width and one blank column, and the next line drops the last blank:
  // VANTREL gives 46 + 7 - 1 = 52. For empty text that would be -1, hence the max.
  for (char letter : text) mask.width += static_cast<int>(std::string_view(smallGlyph(letter).rows[0]).size()) + 1;
  mask.width = std::max(0, mask.width - 1);
  mask.covered.assign(static_cast<size_t>(mask.width) * mask.height, false);
  int left = 0;
  for (char letter : text) {
    const SmallGlyph& glyph = smallGlyph(letter);
    const int width = static_cast<int>(std::string_view(glyph.rows[0]).size());
    for (int y = 0; y < kSmallLetterRows; ++y)
      for (int x = 0; x < width; ++x)
        if (glyph.rows[y][x] == '#') mask.covered[static_cast<size_t>(y) * mask.width + left + x] = true;
    left += width + 1;
  }
  return mask;
}

LetterMask strokeLettering(std::string_view text, StrokeSize size) {
  LetterMask mask;
  const int count = static_cast<int>(text.size());
  // Spacing lies only between letters: two of width 26 with spacing 8 take 2 * 34 - 8 = 60.
  mask.width = std::max(0, count * (size.letterWidth + size.spacing) - size.spacing);
  mask.height = size.letterHeight;
  mask.covered.assign(static_cast<size_t>(mask.width) * mask.height, false);
  const double half = size.stroke / 2.0;
  // Grid points land on the centre lines of the box's outermost strokes.
  const double scaleX = (size.letterWidth - size.stroke) / 4.0;
  // With height 38 and stroke 6, grid row 6 lands on 3 + 32 = 35, and the stroke's other half ends
  // exactly at 38.
  const double scaleY = (size.letterHeight - size.stroke) / 6.0;
  for (int i = 0; i < count; ++i) {
    const int left = i * (size.letterWidth + size.spacing);
    for (const auto& stroke : strokeGlyph(text[static_cast<size_t>(i)]).strokes)
      for (size_t s = 0; s + 1 < stroke.size(); ++s) {
        const Point a{left + half + stroke[s].x * scaleX, half + stroke[s].y * scaleY};
        const Point b{left + half + stroke[s + 1].x * scaleX, half + stroke[s + 1].y * scaleY};
        // Only the letter's own box is tested, so a stroke cannot spill into the spacing or the
        // next letter. Distances run from pixel centres, and the round reach about each segment
        // closes the joints.
        for (int y = 0; y < mask.height; ++y)
          for (int x = left; x < left + size.letterWidth; ++x)
            if (distanceToSegment({x + 0.5, y + 0.5}, a, b) <= half)
              mask.covered[static_cast<size_t>(y) * mask.width + x] = true;
      }
  }
  return mask;
}

}  // namespace vantrel::data
