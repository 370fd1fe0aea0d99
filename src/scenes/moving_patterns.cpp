// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenes/moving_patterns.h"

#include "scenes/even_rows.h"

namespace vantrel {
namespace {

// Runs pixel(u, v) over the even rows for this frame's wave offsets.
template <class Pixel>
void drawMoving(const FrameTerms& terms, uint8_t* frameBuffer, Pixel pixel) {
  const Tables& t = *terms.tables;
  // Both offsets hold for the whole frame, so the pattern slides as one piece without changing
  // shape.
  const int du = t.wave640[terms.pX];
  const int dv = t.wave400[terms.pY];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    // With du = -5 and dv = 3, row 2 has v = 5 and starts at u = -5; the product -25 is stored as
    // 231.
    const int v = r + dv;
    fillRow(row, [&](int x) { return pixel(x + du, v); });
  });
}

}  // namespace

void drawMovingXor(const FrameTerms& terms, uint8_t* frameBuffer) {
  drawMoving(terms, frameBuffer, [](int u, int v) { return u ^ v; });
}

void drawMovingProduct(const FrameTerms& terms, uint8_t* frameBuffer) {
  drawMoving(terms, frameBuffer, [](int u, int v) { return u * v; });
}

void drawMovingOffsetXor(const FrameTerms& terms, uint8_t* frameBuffer) {
  // Both sides are 321u where u equals v, so that diagonal is 0.
  drawMoving(terms, frameBuffer, [](int u, int v) { return (u + 320 * v) ^ (320 * u + v); });
}

}  // namespace vantrel
