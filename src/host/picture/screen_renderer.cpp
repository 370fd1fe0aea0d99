// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/screen_renderer.h"

#include <algorithm>

#include "host/picture/text_rasteriser.h"

namespace vantrel {
namespace {

// Turns a frame into pixels, either at its own size or as a fixed 1600x1200 picture. Graphics
// indices go through a colour table built once per picture. Text is rasterised first and, for the
// large picture, then stretched by nearest neighbour.
constexpr int kAspectWidth = 1600;
constexpr int kAspectHeight = 1200;
constexpr int kBlockWidth = kAspectWidth / kGraphicsWidth;     // 5
constexpr int kBlockHeight = kAspectHeight / kGraphicsHeight;  // 6

void renderGraphics(const Frame& frame, RgbFrame& out) {
  const DacColours colours = dacColours(frame.dac);
  out.resize(kGraphicsWidth, kGraphicsHeight);
  const uint8_t* in = frame.indices.data();
  uint32_t* px = out.pixels.data();
  // A byte index cannot exceed 255, so the 256-entry table needs no range check.
  for (int i = 0; i < kGraphicsBytes; ++i) px[i] = colours[in[i]];
}

void renderGraphicsAspect(const Frame& frame, RgbFrame& out) {
  const DacColours colours = dacColours(frame.dac);
  out.resize(kAspectWidth, kAspectHeight);
  const uint8_t* in = frame.indices.data();
  for (int y = 0; y < kGraphicsHeight; ++y) {
    // Only the top line of each row of blocks is built from the indices; the other five are copies
    // of it.
    uint32_t* first = out.pixels.data() + static_cast<size_t>(y * kBlockHeight) * kAspectWidth;
    uint32_t* px = first;
    for (int x = 0; x < kGraphicsWidth; ++x, px += kBlockWidth)
      std::fill_n(px, kBlockWidth, colours[in[y * kGraphicsWidth + x]]);
    for (int copy = 1; copy < kBlockHeight; ++copy) std::copy_n(first, kAspectWidth, first + copy * kAspectWidth);
  }
}

void scaleNearest(const RgbFrame& in, RgbFrame& out, int width, int height) {
  out.resize(width, height);
  for (int y = 0; y < height; ++y) {
    const uint32_t* source = in.pixels.data() + static_cast<size_t>(y * in.height / height) * in.width;
    uint32_t* px = out.pixels.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) px[x] = source[x * in.width / width];
  }
}

}  // namespace

void renderScreen(const Frame& frame, int64_t retrace, RgbFrame& out) {
  if (frame.mode == FrameMode::Graphics)
    renderGraphics(frame, out);
  else
    rasteriseText(frame, retrace, out);
}

void renderAspectFrame(const Frame& frame, int64_t retrace, RgbFrame& out) {
  if (frame.mode == FrameMode::Graphics) {
    renderGraphicsAspect(frame, out);
    return;
  }
  RgbFrame text;
  rasteriseText(frame, retrace, text);
  scaleNearest(text, out, kAspectWidth, kAspectHeight);
}

}  // namespace vantrel
