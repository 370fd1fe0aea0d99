// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A picture in pixels, and the DAC as the pixels' colours.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "host/frame.h"

namespace vantrel {

struct RgbFrame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xFFRRGGBB, row by row

  void resize(int w, int h) {
    width = w;
    height = h;
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  }
};

// A colour as a web page canvas holds it: R, G, B, A bytes, which a
// little-endian machine reads as the word 0xFFBBGGRR.
constexpr uint32_t canvasBytesOf(uint32_t argb) {
  return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

using DacColours = std::array<uint32_t, 256>;

// The 256 DAC entries as 0xFFRRGGBB, built once per picture.
inline DacColours dacColours(std::span<const DacEntry> dac) {
  DacColours colours{};
  for (size_t i = 0; i < colours.size() && i < dac.size(); ++i) {
    const DacEntry& e = dac[i];
    colours[i] =
        0xFF000000u | uint32_t(expand6to8(e[0])) << 16 | uint32_t(expand6to8(e[1])) << 8 | uint32_t(expand6to8(e[2]));
  }
  return colours;
}

}  // namespace vantrel
