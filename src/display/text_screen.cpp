// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/text_screen.h"

#include <algorithm>

namespace vantrel {

void TextScreen::clear() {
  cells_.fill(Cell{});
  cursorColumn_ = cursorRow_ = 0;
}

void TextScreen::newLine() {
  cursorColumn_ = 0;
  if (++cursorRow_ < kRows) return;
  // The ranges overlap, but a forward copy is right here because the destination starts first. The
  // bottom row keeps its old text until the fill.
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), Cell{});
  cursorRow_ = kRows - 1;
}

void TextScreen::printLine(std::string_view text) {
  for (char c : text) {
    cells_[cursorRow_ * kColumns + cursorColumn_] = Cell{static_cast<uint8_t>(c), kDefaultAttribute};
    // A full row wraps at once, so 80 characters printed from column 0 are followed by an empty
    // row after the final newLine.
    if (++cursorColumn_ == kColumns) newLine();
  }
  newLine();
}

}  // namespace vantrel
