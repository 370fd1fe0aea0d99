// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/overlay_canvas.h"

#include <algorithm>

#include "host/picture/font.h"

namespace vantrel {
namespace {
// Draws rectangles and console-font text straight into the 32-bit pixels the canvas was given. A
// text box is a fill with text over it, and text is one fill per set font dot, so the clipping in
// fill covers them all. Nothing is blended: later drawing replaces earlier, so a box's paper must
// go down before its ink.
constexpr int kBoxMargin = 4;
}

OverlayRect OverlayRect::within(const OverlayRect& bounds) const {
  // In 64 bits: a rectangle far off the canvas must not wrap around onto it.
  const int64_t x0 = std::max<int64_t>(x, bounds.x),
                x1 = std::min<int64_t>(int64_t{x} + w, int64_t{bounds.x} + bounds.w);
  const int64_t y0 = std::max<int64_t>(y, bounds.y),
                y1 = std::min<int64_t>(int64_t{y} + h, int64_t{bounds.y} + bounds.h);
  // Rectangles that only touch do not meet; the zero size returned makes fill's loop run no rows.
  if (x0 >= x1 || y0 >= y1) return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

void OverlayCanvas::fill(const OverlayRect& rect, uint32_t colour) {
  const OverlayRect r = rect.within(bounds());
  for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(top_ + static_cast<ptrdiff_t>(y) * pitch_ + r.x, r.w, colour);
}

void OverlayCanvas::text(int x, int y, const std::string& text, uint32_t ink) {
  const Font& font = consoleFont();
  const int d = dot();
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = font[static_cast<uint8_t>(text[i])];
    const int left = x + static_cast<int>(i) * 8 * d;
    // A glyph left out keeps its cell, since left comes from i, so later ones do not shift.
    if (!fits({left, y, 8 * d, 16 * d})) continue;
    for (int line = 0; line < 16; ++line)
      for (int bit = 0; bit < 8; ++bit)
        if (glyph[static_cast<size_t>(line)] & (0x80 >> bit)) fill({left + bit * d, y + line * d, d, d}, ink);
  }
}

OverlayRect OverlayCanvas::textBoxSize(const std::vector<std::string>& lines) const {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, textWidth(line));
  // The margin does not grow with dot: ten characters on one line take 88 by 24 at dot 1.
  return {0, 0, widest + 2 * kBoxMargin, static_cast<int>(lines.size()) * lineHeight() + 2 * kBoxMargin};
}

void OverlayCanvas::textBox(int x, int y, const std::vector<std::string>& lines) {
  OverlayRect box = textBoxSize(lines);
  box.x = x;
  box.y = y;
  fill(box, kOverlayPaper);
  for (size_t i = 0; i < lines.size(); ++i)
    text(x + kBoxMargin, y + kBoxMargin + static_cast<int>(i) * lineHeight(), lines[i], kOverlayInk);
}

}  // namespace vantrel
