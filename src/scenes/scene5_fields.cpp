// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenes/scene5_fields.h"

#include "scenes/even_rows.h"
#include "scenes/product_mask.h"

namespace vantrel::scene5 {

// The diagonal wave cos320[x + r] is added to both operands before the AND. p1 and p3 each serve
// twice, shifting a wave along x and, as a single table value, offsetting the other operand.
void drawAndField(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* sinP1 = t.sin320.data() + f.p1;
  const int16_t* cosP3 = t.cos320.data() + f.p3;
  const int sinAtP3 = t.sin320[f.p3], cosAtP1 = t.cos320[f.p1];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.sin200[r + f.p2] + sinAtP3;
    const int b = t.cos320[f.p3 + r] + cosAtP1;
    const int16_t* w = t.cos320.data() + r;
    fillRow(row, [&](int x) { return (w[x] + sinP1[x] + a) & (cosP3[x] + b + w[x]); });
  });
}

void drawCheckerField(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  const int16_t* cos0 = t.cos320.data();
  const int cosAtP2 = t.cos200[f.p2];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.cos320[r + f.p3] + cosAtP2;
    const int16_t* w = t.cos320.data() + r;
    fillRow(row, [&](int x) {
      // Offset 0, where scene 4 passes x, makes this value depend on the mask alone. Neither it
      // nor r ^ x reads a drift, so the motion comes from the other side of the XOR.
      const int masked = atProductMask(cos0, productMask(x, r), 0);
      return ((r ^ x) | masked) ^ (cosP1[x] + w[x] + a);
    });
  });
}

void drawOrField(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  const int cosAtP3 = t.cos320[f.p3];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    // The mask keeps the squared row within 0 to 255 as a cos320 index: r = 18 gives 324 & 255 =
    // 68.
    const int k = (r * r) & 255;
    const int a = t.cos200[f.p2 + r] + cosAtP3;
    const int b = t.cos320[f.p1 + r] + t.cos320[k];
    const int16_t* w = t.cos320.data() + r;
    fillRow(row, [&](int x) {
      // This part is common to both operands; within a row they differ only by the constants b and
      // a.
      const int d = w[x] + cosP1[x];
      return (d + b) | (a + d);
    });
  });
}

}  // namespace vantrel::scene5
