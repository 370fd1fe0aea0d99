// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the window's own drawings go: the scaled picture's pixels in the
// window surface (32-bit XRGB), after the scaler has drawn the picture.
// Nothing drawn here reaches the frame, screenshots, dumps or recordings.
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

struct OverlayRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  // The part of this rectangle inside `bounds`: empty where they do not meet.
  OverlayRect within(const OverlayRect& bounds) const;
  // Whether all of it lies inside `bounds` (an empty one never does).
  bool inside(const OverlayRect& bounds) const { return !empty() && within(bounds) == *this; }
  bool operator==(const OverlayRect&) const = default;
};

class OverlayCanvas {
 public:
  OverlayCanvas(uint32_t* top, int pitchWords, int width, int height)
      : top_(top), pitch_(pitchWords), width_(width), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  // Console text dots: doubled once the picture is 800 rows high or more,
  // so text stays readable and small beside the picture.
  int dot() const { return height_ >= 800 ? 2 : 1; }
  int textWidth(const std::string& text) const { return static_cast<int>(text.size()) * 8 * dot(); }
  int lineHeight() const { return 16 * dot(); }

  OverlayRect bounds() const { return {0, 0, width_, height_}; }
  bool fits(const OverlayRect& rect) const { return rect.inside(bounds()); }

  // Every drawing is clipped to the canvas: what lies outside it is not
  // drawn, and a glyph is drawn whole or not at all, so that no text shows
  // cut in a way that reads as other text.
  void fill(const OverlayRect& rect, uint32_t colour);
  void text(int x, int y, const std::string& text, uint32_t ink);
  // Lines of light grey text on a black box, placed by its top-left corner.
  OverlayRect textBoxSize(const std::vector<std::string>& lines) const;
  void textBox(int x, int y, const std::vector<std::string>& lines);

 private:
  uint32_t* top_;
  int pitch_, width_, height_;
};

inline constexpr uint32_t kOverlayInk = 0xFFAAAAAAu;
inline constexpr uint32_t kOverlayPaper = 0xFF000000u;

}  // namespace vantrel
