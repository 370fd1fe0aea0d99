// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/capture/ppm_frame.h"

#include <algorithm>
#include <string>

namespace vantrel {

void packPpm(const RgbFrame& picture, std::vector<uint8_t>& out) {
  const std::string header = "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  // For 320x200 the header takes 15 bytes, so out becomes 192,015 bytes; a vector used again keeps
  // its capacity.
  out.resize(header.size() + pixels * 3);
  uint8_t* at = std::copy(header.begin(), header.end(), out.data());
  const uint32_t* in = picture.pixels.data();
  for (size_t i = 0; i < pixels; ++i, at += 3) {
    // A pixel holds red, green and blue from bit 16 down, and each cast keeps the low byte:
    // 0xFF8040 gives 255, 128, 64.
    at[0] = static_cast<uint8_t>(in[i] >> 16);
    at[1] = static_cast<uint8_t>(in[i] >> 8);
    at[2] = static_cast<uint8_t>(in[i]);
  }
}

}  // namespace vantrel
