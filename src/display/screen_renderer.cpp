/*
 * Turns the adapter's state into 32-bit pixels, choosing the path by video mode. Both paths first
 * pack the DAC into a table of 256 colours, so a palette change shows in the next picture without
 * the frame buffer or cells changing. Graphics bytes index that table directly, while text cells
 * go through glyph dots and the 16 text colours. The 4:3 version widens graphics pixels straight
 * into the output, but draws text at its own size first and then samples it. No state is kept
 * between calls.
 */
#include "display/screen_renderer.h"

#include <algorithm>
#include <array>

#include "display/font.h"
#include "display/vga.h"

namespace vantrel {
namespace {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kTextWidth = TextScreen::kColumns * kCellWidth;   // 720
constexpr int kTextHeight = TextScreen::kRows * kCellHeight;     // 400
constexpr int kAspectWidth = 1600;
constexpr int kAspectHeight = 1200;
constexpr int kBlockWidth = kAspectWidth / Vga::kWidth;    // 5
constexpr int kBlockHeight = kAspectHeight / Vga::kHeight;  // 6
constexpr int kBlinkFrames = 16;
// Cursor lines count from 0 at the top of the cell, so the last line, 15, stays free below the
// cursor.
constexpr int kCursorFirstLine = 13;
constexpr int kCursorLastLine = 14;

using Colours = std::array<uint32_t, 256>;

// The DAC as 0xFFRRGGBB, built once per picture.
Colours dacColours(const Dac& dac) {
  Colours colours;
  const auto& entries = dac.entries();
  for (size_t i = 0; i < colours.size(); ++i) {
    const auto& e = entries[i];
    colours[i] = 0xFF000000u | uint32_t(expand6to8(e[0])) << 16 | uint32_t(expand6to8(e[1])) << 8 |
                 uint32_t(expand6to8(e[2]));
  }
  return colours;
}

void resize(RgbFrame& out, int width, int height) {
  out.width = width;
  out.height = height;
  // Resizing does not clear pixels left from an earlier picture, so each renderer has to write the
  // whole area afterwards.
  out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
}

void renderGraphics(const Vga& vga, RgbFrame& out) {
  const Colours colours = dacColours(vga.dac());
  resize(out, Vga::kWidth, Vga::kHeight);
  const uint8_t* in = vga.frameBuffer();
  uint32_t* px = out.pixels.data();
  for (int i = 0; i < Vga::kShownBytes; ++i) px[i] = colours[in[i]];
}

// The dots of one scan line of a cell, bit 8 leftmost: the glyph's eight,
// then the ninth, which continues the eighth only for the line-drawing
// characters 0xC0..0xDF so that their lines join across cells.
uint16_t cellDots(uint8_t character, uint8_t glyphLine) {
  const bool extendsRight = character >= 0xC0 && character <= 0xDF;
  // A glyph line of 0x01 gives binary 11 for character 0xC4, lighting the last two dots, but
  // binary 10 for a letter, whose ninth dot stays background.
  return static_cast<uint16_t>(glyphLine << 1 | (extendsRight ? glyphLine & 1 : 0));
}

void renderText(const Vga& vga, int64_t retrace, RgbFrame& out) {
  const Colours dac = dacColours(vga.dac());
  // The 16 text colours through the attribute palette into the DAC.
  std::array<uint32_t, 16> colour;
  for (size_t n = 0; n < colour.size(); ++n) colour[n] = dac[kTextColourDacEntry[n]];

  // Retraces 0 to 15 are on, 16 to 31 off, and so on; blinking text and the cursor share this
  // phase.
  const bool blinkOn = (retrace / kBlinkFrames) % 2 == 0;
  const TextScreen& text = vga.text();
  const Font& font = consoleFont();
  resize(out, kTextWidth, kTextHeight);

  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      const TextScreen::Cell& cell = text.cell(column, row);
      // Bit 7 means blink, which leaves three bits for the background. Attribute 0x9E is colour 14
      // on colour 1, blinking.
      const uint32_t background = colour[(cell.attribute >> 4) & 0x07];
      const bool blinking = (cell.attribute & 0x80) != 0;
      const uint32_t foreground = blinking && !blinkOn ? background : colour[cell.attribute & 0x0F];
      const bool cursorHere = blinkOn && column == text.cursorColumn() && row == text.cursorRow();
      const Glyph& glyph = font[cell.character];

      uint32_t* cellTop = out.pixels.data() + (row * kCellHeight) * kTextWidth + column * kCellWidth;
      for (int line = 0; line < kCellHeight; ++line) {
        const bool cursorLine = cursorHere && line >= kCursorFirstLine && line <= kCursorLastLine;
        // A cursor line replaces the glyph's dots with a full byte, so the cursor is eight dots
        // wide, or nine on a line-drawing character.
        const uint16_t dots = cellDots(cell.character, cursorLine ? 0xFF : glyph[line]);
        // The cursor shows in the character's own colour, even while it blinks off.
        const uint32_t ink = cursorLine ? colour[cell.attribute & 0x0F] : foreground;
        uint32_t* px = cellTop + line * kTextWidth;
        for (int dot = 0; dot < kCellWidth; ++dot) px[dot] = (dots >> (8 - dot)) & 1 ? ink : background;
      }
    }
  }
}

void renderGraphicsAspect(const Vga& vga, RgbFrame& out) {
  const Colours colours = dacColours(vga.dac());
  resize(out, kAspectWidth, kAspectHeight);
  const uint8_t* in = vga.frameBuffer();
  for (int y = 0; y < Vga::kHeight; ++y) {
    uint32_t* first = out.pixels.data() + static_cast<size_t>(y * kBlockHeight) * kAspectWidth;
    uint32_t* px = first;
    for (int x = 0; x < Vga::kWidth; ++x, px += kBlockWidth)
      std::fill_n(px, kBlockWidth, colours[in[y * Vga::kWidth + x]]);
    // The first output row of each block is filled pixel by pixel and then copied five times.
    // Picture pixel (1, 1) ends up in columns 5 to 9 of rows 6 to 11.
    for (int copy = 1; copy < kBlockHeight; ++copy) std::copy_n(first, kAspectWidth, first + copy * kAspectWidth);
  }
}

void scaleNearest(const RgbFrame& in, RgbFrame& out, int width, int height) {
  resize(out, width, height);
  for (int y = 0; y < height; ++y) {
    // Multiplying before the integer division keeps the fraction until the end and the result
    // inside the source. From 720 to 1600 columns, output 3 reads column 1 and output 1599 reads
    // column 719; from 400 to 1200 rows, each row is used three times.
    const uint32_t* source = in.pixels.data() + static_cast<size_t>(y * in.height / height) * in.width;
    uint32_t* px = out.pixels.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) px[x] = source[x * in.width / width];
  }
}

}  // namespace

void renderScreen(const Vga& vga, int64_t retrace, RgbFrame& out) {
  if (vga.mode() == VideoMode::Graphics)
    renderGraphics(vga, out);
  else
    renderText(vga, retrace, out);
}

void renderAspectFrame(const Vga& vga, int64_t retrace, RgbFrame& out) {
  if (vga.mode() == VideoMode::Graphics) {
    renderGraphicsAspect(vga, out);
    return;
  }
  // The text needs a buffer of its own, since scaleNearest resizes its output before it reads the
  // input.
  RgbFrame text;
  renderText(vga, retrace, text);
  scaleNearest(text, out, kAspectWidth, kAspectHeight);
}

}  // namespace vantrel
