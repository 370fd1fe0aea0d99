// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Scenes 3 to 5 draw every second row of the frame buffer: rows 0, 2, ...,
// 198, each 320 pixels at byte r * 320. The odd rows keep what they hold.
#include <cstdint>
#include <cstring>

namespace vantrel {

inline constexpr int kRowWidth = 320;
inline constexpr int kScreenRows = 200;

// Calls drawRow(r, row) for each even row r, row pointing at byte r * 320.
template <class DrawRow>
inline void drawEvenRows(uint8_t* frameBuffer, DrawRow drawRow) {
  for (int r = 0; r < kScreenRows; r += 2) drawRow(r, frameBuffer + r * kRowWidth);
}

// Stores the low 8 bits of pixel(x) for x = 0..319. The patterns only add,
// multiply, AND, OR and XOR, so int arithmetic gives the same low 8 bits
// as the show's 16-bit wrap-around. The row is built in a local line that
// provably aliases no table, so the compiler can vectorise the loop.
template <class Pixel>
inline void fillRow(uint8_t* row, Pixel pixel) {
  uint8_t line[kRowWidth];
  for (int x = 0; x < kRowWidth; ++x) line[x] = static_cast<uint8_t>(pixel(x));
  std::memcpy(row, line, sizeof line);
}

}  // namespace vantrel
