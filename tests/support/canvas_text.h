// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reads text back from pixels drawn in the console font on a canvas of
// 8x16 cells: each cell's dots that differ from its top left dot (blank in
// every printable glyph) are matched against the font.
#include <string>

#include "host/picture/font.h"
#include "host/picture/rgb_frame.h"

namespace vantrel::testing {

inline char glyphAt(const RgbFrame& canvas, int column, int line) {
  const Font& font = consoleFont();
  const auto dot = [&](int x, int y) {
    return canvas.pixels[static_cast<size_t>((line * 16 + y) * canvas.width + column * 8 + x)];
  };
  const uint32_t paper = dot(0, 0);
  Glyph seen{};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      if (dot(x, y) != paper) seen[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
  for (int c = 32; c < 127; ++c)
    if (font[static_cast<size_t>(c)] == seen) return static_cast<char>(c);
  return '\x7F';  // no printable glyph
}

inline std::string textAt(const RgbFrame& canvas, int column, int line, int count) {
  std::string text;
  for (int i = 0; i < count && (column + i) * 8 < canvas.width; ++i) text += glyphAt(canvas, column + i, line);
  return text;
}

}  // namespace vantrel::testing
