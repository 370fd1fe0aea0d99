// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/text_rasteriser.h"

#include "host/picture/font.h"

namespace vantrel {
namespace {

constexpr int kBlinkFrames = 16;
constexpr int kCursorFirstLine = 13;
constexpr int kCursorLastLine = 14;

// The dots of one scan line of a cell, bit 8 leftmost: the glyph's eight,
// then the ninth, which continues the eighth only for the line-drawing
// characters 0xC0..0xDF so that their lines join across cells.
uint16_t cellDots(uint8_t character, uint8_t glyphLine) {
  const bool extendsRight = character >= 0xC0 && character <= 0xDF;
  return static_cast<uint16_t>(glyphLine << 1 | (extendsRight ? glyphLine & 1 : 0));
}

}  // namespace

void rasteriseText(const Frame& frame, int64_t retrace, RgbFrame& out) {
  const DacColours dac = dacColours(frame.dac);
  // The 16 text colours through the attribute palette into the DAC.
  std::array<uint32_t, 16> colour{};
  for (size_t n = 0; n < colour.size() && n < frame.textColourEntries.size(); ++n)
    colour[n] = dac[frame.textColourEntries[n]];

  const bool blinkOn = (retrace / kBlinkFrames) % 2 == 0;
  const Font& font = consoleFont();
  out.resize(kTextPictureWidth, kTextPictureHeight);

  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = frame.cells[static_cast<size_t>(row * kTextColumns + column)];
      const uint32_t background = colour[(cell.attribute >> 4) & 0x07];
      const bool blinking = (cell.attribute & 0x80) != 0;
      const uint32_t foreground = blinking && !blinkOn ? background : colour[cell.attribute & 0x0F];
      const bool cursorHere = blinkOn && column == frame.cursorColumn && row == frame.cursorRow;
      const Glyph& glyph = font[cell.character];

      uint32_t* cellTop = out.pixels.data() + (row * kTextCellHeight) * kTextPictureWidth + column * kTextCellWidth;
      for (int line = 0; line < kTextCellHeight; ++line) {
        const bool cursorLine = cursorHere && line >= kCursorFirstLine && line <= kCursorLastLine;
        const uint16_t dots = cellDots(cell.character, cursorLine ? 0xFF : glyph[line]);
        // The cursor shows in the character's own colour, even while it blinks off.
        const uint32_t ink = cursorLine ? colour[cell.attribute & 0x0F] : foreground;
        uint32_t* px = cellTop + line * kTextPictureWidth;
        for (int dot = 0; dot < kTextCellWidth; ++dot) px[dot] = (dots >> (8 - dot)) & 1 ? ink : background;
      }
    }
  }
}

}  // namespace vantrel
