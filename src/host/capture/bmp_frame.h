// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A picture as one Windows bitmap, the form in which the recorder hands
// pictures to ffmpeg. Each image carries its own size and depth, so one
// stream holds the 320x200 pictures in 24-bit colour (188 KB) and the
// 720x400 text screens, whose 16 colours go as 4-bit indices with their
// palette (141 KB). A change of size or depth costs ffmpeg a new filter
// chain, so a depth goes with a kind of picture, not with each picture's
// colours.
#include <cstdint>
#include <vector>

#include "host/picture/rgb_frame.h"

namespace vantrel {

enum class BmpColours {
  True,     // 24 bits a pixel
  Sixteen,  // 4-bit indices, for a picture of at most 16 colours (else 24 bits)
};

// Replaces `out` with the whole file: headers, palette, rows bottom up.
void packBmp(const RgbFrame& picture, BmpColours colours, std::vector<uint8_t>& out);

}  // namespace vantrel
