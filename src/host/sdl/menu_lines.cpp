// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/menu_lines.h"

namespace vantrel {

// Turns a click's row into a menu key, whatever its column: y 82 to 97 gives '1', y 177 '6'.
std::optional<char> menuKeyAt(CanvasPoint pixel) {
  constexpr int kFirstRow = 82, kLineRows = 16, kLines = 6;
  if (pixel.y < kFirstRow || pixel.y >= kFirstRow + kLines * kLineRows) return std::nullopt;
  return static_cast<char>('1' + (pixel.y - kFirstRow) / kLineRows);
}

}  // namespace vantrel
