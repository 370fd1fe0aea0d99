// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/overlay_canvas.h"

#include <algorithm>

#include "host/picture/font.h"

namespace vantrel {
namespace {
// In canvas pixels and not multiplied by dot(), so the margin stays 4 when the text doubles.
constexpr int kBoxMargin = 4;
}

void OverlayCanvas::fill(const OverlayRect& rect, uint32_t colour) {
  // The ends are exclusive: a rectangle at x = -3 with w = 8 fills columns 0 to 4.
  const int x0 = std::max(0, rect.x), x1 = std::min(width_, rect.x + rect.w);
  const int y0 = std::max(0, rect.y), y1 = std::min(height_, rect.y + rect.h);
  for (int y = y0; y < y1; ++y)
    std::fill(top_ + static_cast<ptrdiff_t>(y) * pitch_ + x0, top_ + static_cast<ptrdiff_t>(y) * pitch_ + x1, colour);
}

void OverlayCanvas::text(int x, int y, const std::string& text, uint32_t ink) {
  const Font& font = consoleFont();
  const int d = dot();
  for (size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, a character above 0x7F would be a negative index without the cast.
    const Glyph& glyph = font[static_cast<uint8_t>(text[i])];
    const int left = x + static_cast<int>(i) * 8 * d;
    // Bit 0x80 is the leftmost dot. Each set bit becomes a d x d square and clear bits are left
    // alone, so the text has no background of its own.
    for (int line = 0; line < 16; ++line)
      for (int bit = 0; bit < 8; ++bit)
        if (glyph[static_cast<size_t>(line)] & (0x80 >> bit)) fill({left + bit * d, y + line * d, d, d}, ink);
  }
}

OverlayRect OverlayCanvas::textBoxSize(const std::vector<std::string>& lines) const {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, textWidth(line));
  return {0, 0, widest + 2 * kBoxMargin, static_cast<int>(lines.size()) * lineHeight() + 2 * kBoxMargin};
}

void OverlayCanvas::textBox(int x, int y, const std::vector<std::string>& lines) {
  OverlayRect box = textBoxSize(lines);
  box.x = x;
  box.y = y;
  // The paper goes down first, since text() paints only the ink.
  fill(box, kOverlayPaper);
  for (size_t i = 0; i < lines.size(); ++i)
    text(x + kBoxMargin, y + kBoxMargin + static_cast<int>(i) * lineHeight(), lines[i], kOverlayInk);
}

}  // namespace vantrel
