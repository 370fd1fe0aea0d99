/*
 * Turns 32-bit pixels into three planes laid end to end in one buffer. A first pass writes luma
 * for every pixel; a second averages each 2x2 block and writes one byte to each chroma plane,
 * through two pointers that advance together.
 */
#include "host/capture/yuv420_frame.h"

#include <cstddef>

namespace vantrel {
namespace {

// The usual 8-bit fixed-point forms of the BT.601 equations, rounded.
uint8_t luma(uint32_t r, uint32_t g, uint32_t b) { return static_cast<uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16); }
// The arguments are signed because the sum can go negative: pure red gives -9562, which shifts
// down to -38 and ends as 90.
uint8_t blueDifference(int r, int g, int b) { return static_cast<uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128); }
uint8_t redDifference(int r, int g, int b) { return static_cast<uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128); }

uint32_t red(uint32_t pixel) { return pixel >> 16 & 0xFF; }
uint32_t green(uint32_t pixel) { return pixel >> 8 & 0xFF; }
uint32_t blue(uint32_t pixel) { return pixel & 0xFF; }

}  // namespace

void convertToYuv420(const RgbFrame& picture, std::vector<uint8_t>& out) {
  const auto width = static_cast<size_t>(picture.width), height = static_cast<size_t>(picture.height);
  out.resize(width * height * 3 / 2);
  const uint32_t* in = picture.pixels.data();
  uint8_t* y = out.data();
  // Plain loops over whole rows, so that the compiler vectorises them.
  for (size_t i = 0; i < width * height; ++i) y[i] = luma(red(in[i]), green(in[i]), blue(in[i]));

  // For a 320x200 picture, u starts at byte 64,000 and v at 80,000 of 96,000.
  uint8_t* u = y + width * height;
  uint8_t* v = u + width * height / 4;
  // Each step reads two rows and two columns, so an odd size would read past the end of the row or
  // the picture.
  for (size_t row = 0; row < height; row += 2) {
    const uint32_t* top = in + row * width;
    const uint32_t* bottom = top + width;
    for (size_t x = 0; x < width; x += 2) {
      // The block's mean colour, rounded.
      const auto r = static_cast<int>((red(top[x]) + red(top[x + 1]) + red(bottom[x]) + red(bottom[x + 1]) + 2) >> 2);
      const auto g =
          static_cast<int>((green(top[x]) + green(top[x + 1]) + green(bottom[x]) + green(bottom[x + 1]) + 2) >> 2);
      const auto b = static_cast<int>((blue(top[x]) + blue(top[x + 1]) + blue(bottom[x]) + blue(bottom[x + 1]) + 2) >> 2);
      *u++ = blueDifference(r, g, b);
      *v++ = redDifference(r, g, b);
    }
  }
}

}  // namespace vantrel
