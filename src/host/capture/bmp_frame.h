// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A picture as one Windows bitmap, the form in which the recorder hands
// pictures to ffmpeg. Each image carries its own size and depth, so one
// stream holds the 320x200 pictures and the 720x400 text screens: a
// picture of at most 16 colours (every text screen) goes as 4-bit indices
// with its palette, 144 KB for a text screen, less than the 188 KB of a
// 320x200 picture in 24-bit colour.
#include <cstdint>
#include <vector>

#include "host/rgb_frame.h"

namespace vantrel {

// Replaces `out` with the whole file: headers, palette, rows bottom up.
void packBmp(const RgbFrame& picture, std::vector<uint8_t>& out);

}  // namespace vantrel
