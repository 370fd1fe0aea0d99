// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The show's own lettering, drawn for the two sizes it is shown at: a
// small bold face of 10 rows, set pixel by pixel, for the logo's name, and
// a large face of strokes laid out on a grid and drawn at the size asked
// for, for the closing title. Both carry only the capitals they need.
#include <string_view>
#include <vector>

namespace vantrel::data {

// Which pixels of a box the letters cover.
struct LetterMask {
  int width = 0;
  int height = 0;
  std::vector<bool> covered;  // row by row
  bool at(int x, int y) const {
    return x >= 0 && x < width && y >= 0 && y < height && covered[static_cast<size_t>(y) * width + x];
  }
};

inline constexpr int kSmallLetterRows = 10;
LetterMask smallLettering(std::string_view text);

struct StrokeSize {
  int letterWidth;
  int letterHeight;
  int stroke;   // pixels across a stroke
  int spacing;  // pixels between letters
};
LetterMask strokeLettering(std::string_view text, StrokeSize size);

}  // namespace vantrel::data
