// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A page canvas takes R, G, B, A bytes; pictures here are 0xFFRRGGBB words.
#include <cstdint>

#include "host/picture/rgb_frame.h"

namespace vantrel {

inline void toCanvasBytes(RgbFrame& frame) {
  for (uint32_t& p : frame.pixels) p = canvasBytesOf(p);
}

}  // namespace vantrel
