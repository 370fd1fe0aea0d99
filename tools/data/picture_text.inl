// SPDX-License-Identifier: GPL-2.0-or-later
// The template part of picture.h: text in the console font.
#include "host/picture/font.h"

namespace vantrel::data {

template <typename Colour>
int drawText(Picture& picture, int x, int y, std::string_view text, int scale, Colour colour) {
  const Font& font = consoleFont();
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = font[static_cast<uint8_t>(text[i])];
    for (int row = 0; row < 16; ++row)
      for (int column = 0; column < 8; ++column) {
        if (!(glyph[row] & (0x80 >> column))) continue;
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx) {
            const int px = x + (static_cast<int>(i) * 8 + column) * scale + dx;
            const int py = y + row * scale + dy;
            if (px >= 0 && px < kPictureWidth && py >= 0 && py < kPictureHeight) picture.at(px, py) = colour(row);
          }
      }
  }
  return static_cast<int>(text.size()) * 8 * scale;
}

}  // namespace vantrel::data
