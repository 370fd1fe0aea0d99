#pragma once
// A picture in the form video encoders take: planar YUV 4:2:0 with BT.601
// coefficients in limited range (luma 16..235, chroma 16..240). One luma
// byte per pixel, row by row, then one blue-difference byte per 2x2 block,
// then one red-difference byte per 2x2 block. Handing an encoder this
// instead of 32-bit RGB spares it the conversion and moves 2.7 times fewer
// bytes through the pipe.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/rgb_frame.h"

namespace vantrel {

// Width and height must be even. `out` is resized to width * height * 3 / 2.
void convertToYuv420(const RgbFrame& picture, std::vector<uint8_t>& out);

}  // namespace vantrel
