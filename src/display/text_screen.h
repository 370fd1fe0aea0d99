// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The 80x25 text screen: character and attribute cells and a cursor.
// Drawing it into pixels is the text renderer's job.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/frame.h"

namespace vantrel {

class TextScreen {
 public:
  static constexpr int kColumns = kTextColumns;
  static constexpr int kRows = kTextRows;
  static constexpr uint8_t kDefaultAttribute = TextCell{}.attribute;

  using Cell = TextCell;

  void clear();  // blank cells, cursor at the top left
  // Writes the text at the cursor, then moves the cursor to the start of the
  // next line, scrolling the screen up at the bottom.
  void printLine(std::string_view text);

  const Cell& cell(int column, int row) const { return cells_[row * kColumns + column]; }
  // Puts one cell as a program writing to the screen memory would.
  void setCell(int column, int row, Cell cell) { cells_[row * kColumns + column] = cell; }
  std::span<const Cell> cells() const { return cells_; }
  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }

 private:
  void newLine();
  std::array<Cell, kColumns * kRows> cells_{};
  int cursorColumn_ = 0, cursorRow_ = 0;
};

}  // namespace vantrel
