#pragma once
// Turns the adapter's state into pixels: the frame buffer through the DAC
// (320x200), or the text screen with the console font (720x400, 9-dot
// cells), its 16 colours looked up through the attribute palette into the
// DAC, so that DAC fades fade the text as on the real card.
#include <cstdint>
#include <vector>

namespace vantrel {

class Vga;

struct RgbFrame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xFFRRGGBB, row by row
};

// The picture as the adapter shows it: 320x200 in graphics mode, 720x400 in
// text mode. `retrace` drives blinking text and the cursor (16 frames on,
// 16 off).
void renderScreen(const Vga& vga, int64_t retrace, RgbFrame& out);

// The same picture as a 4:3 frame of 1600x1200: each graphics pixel a 5x6
// block, the text screen scaled to the same size. Screenshots, dumps and
// videos use this.
void renderAspectFrame(const Vga& vga, int64_t retrace, RgbFrame& out);

}  // namespace vantrel
