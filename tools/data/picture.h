// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A 320x200 picture of colour indexes, and the memory-image file that
// carries it: 0xFD, segment, offset, length n = 64,000, then the bytes.
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel::data {

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 200;
inline constexpr int kPictureBytes = kPictureWidth * kPictureHeight;

struct Picture {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kPictureBytes, 0);
  uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * kPictureWidth + x]; }
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * kPictureWidth + x]; }
};

std::vector<uint8_t> memoryImage(const Picture& picture);

// Draws text in the console font, each dot `scale` pixels square, with the
// colour of each dot from `colour(glyph row 0..15)`; returns the width drawn.
template <typename Colour>
int drawText(Picture& picture, int x, int y, std::string_view text, int scale, Colour colour);

}  // namespace vantrel::data

#include "data/picture_text.inl"
