// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A picture as one binary PPM image ("P6", 8-bit RGB): the form in which
// the recorder hands pictures to ffmpeg. Each image carries its own size,
// so one stream can hold 320x200 pictures and text screens of another size.
#include <cstdint>
#include <vector>

#include "host/rgb_frame.h"

namespace vantrel {

// Replaces `out` with the header and width * height * 3 bytes of pixels.
void packPpm(const RgbFrame& picture, std::vector<uint8_t>& out);

}  // namespace vantrel
