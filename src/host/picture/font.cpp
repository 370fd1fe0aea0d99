// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/font.h"

#include <cstdio>
#include <cstdlib>

namespace vantrel {

// Parses the embedded PSF1 bytes into 256 glyphs on the first request and then hands out the same
// table for the rest of the program.
extern const std::span<const unsigned char> kEmbeddedFontPsf;

std::optional<Font> readPsf1(std::span<const unsigned char> bytes) {
  constexpr size_t kHeader = 4;
  if (bytes.size() < kHeader || bytes[0] != 0x36 || bytes[1] != 0x04 || bytes[3] != 16) return std::nullopt;
  // The 4 header bytes and 256 glyphs of 16 lines need 4100 bytes; the copy below indexes without
  // further checks.
  if (bytes.size() < kHeader + 256 * 16) return std::nullopt;  // a 512-glyph font also starts with our 256
  Font font;
  for (size_t g = 0; g < 256; ++g)
    for (size_t line = 0; line < 16; ++line) font[g][line] = bytes[kHeader + g * 16 + line];
  return font;
}

const Font& consoleFont() {
  static const Font font = [] {
    auto parsed = readPsf1(kEmbeddedFontPsf);
    if (!parsed) {
      std::fputs("vantrel: the embedded console font is not an 8x16 PSF1 font\n", stderr);
      std::abort();
    }
    return *parsed;
  }();
  return font;
}

}  // namespace vantrel
