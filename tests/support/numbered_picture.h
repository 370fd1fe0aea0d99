// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A test picture in which every pixel has a colour of its own (a hash of
// its position), so a scaler's output names the source pixel it came from.
#include <cstdint>
#include <vector>

#include "host/picture/rgb_frame.h"

namespace vantrel::testing {

inline RgbFrame numberedPicture(int width, int height) {
  RgbFrame f{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (int i = 0; i < width * height; ++i) f.pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  return f;
}

}  // namespace vantrel::testing
