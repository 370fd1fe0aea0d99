// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenes/scene4_patterns.h"

#include "scenes/even_rows.h"
#include "scenes/product_mask.h"

namespace vantrel::scene4 {

// The row waves read cos320, not cos200, which suits p2 and p4 running to 318 here: r + p2 reaches
// 198 + 318 = 516. The cos320[x + p3] term stands on both sides of the XOR and is read once per
// pixel.
void drawWideXorPlasma(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  const int16_t* cosP3 = t.cos320.data() + f.p3;
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.cos320[r + f.p2];
    const int b = t.cos320[f.p4 + r] + t.cos320[f.p1 + r];
    fillRow(row, [&](int x) {
      const int e = cosP3[x];
      return (cosP1[x] + e + a) ^ (b + e);
    });
  });
}

// The row waves read cos200, so p2 and p4 must keep to the 198 limit; the highest index is then
// 198 + 198 = 396.
void drawNarrowXorPlasma(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  const int16_t* cosP3 = t.cos320.data() + f.p3;
  const int cosAtP3 = t.cos320[f.p3], cosAtP1 = t.cos320[f.p1];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.cos200[r + f.p2] + cosAtP3;
    const int b = t.cos200[f.p4 + r] + cosAtP1;
    fillRow(row, [&](int x) { return (cosP1[x] + a) ^ (cosP3[x] + b); });
  });
}

// cos320[x] and cos200[r] take no drift, so those two waves stay in place. P and Q each shift one
// operand by the same amount over the whole frame. p4 is not read, though its drift moves.
void drawAnchoredXorPlasma(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  const int16_t* cos0 = t.cos320.data();
  const int P = t.cos200[f.p2] + t.cos320[f.p3];
  const int Q = t.cos320[f.p1] + t.cos320[f.p3];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.cos200[r] + P;
    const int b = t.cos200[f.p2 + r] + Q;
    fillRow(row, [&](int x) { return (cosP1[x] + a) ^ (cos0[x] + b); });
  });
}

// productMask gets only x and r, so the drifts act through a alone: p2 changes the offset from row
// to row, p1 that of the whole frame.
void drawProductMaskedRipple(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cos0 = t.cos320.data();
  const int cosAtP1 = t.cos320[f.p1];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.cos200[r + f.p2] + cosAtP1;
    fillRow(row, [&](int x) { return atProductMask(cos0, productMask(x, r), x) + a; });
  });
}

void drawProductMaskedSum(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cos0 = t.cos320.data();
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  const int cosAtP3 = t.cos320[f.p3];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    // cos320[m + r] + cos320[p1 + m] + cos320[p3] takes one of four values
    // in a row, one per mask.
    const int16_t* cosR = t.cos320.data() + r;
    // With r = 10, p1 = 100 and mask 64 the sum is cos320[74] + cos320[164] + cos320[p3]. Mask 320
    // reaches furthest, to index 638 when p1 is 318.
    const int at0 = cosR[0] + cosP1[0] + cosAtP3, at64 = cosR[64] + cosP1[64] + cosAtP3;
    const int at256 = cosR[256] + cosP1[256] + cosAtP3, at320 = cosR[320] + cosP1[320] + cosAtP3;
    fillRow(row, [&](int x) {
      const uint16_t m = productMask(x, r);
      return atProductMask(cos0, m, x) + pickByMask(m, at0, at64, at256, at320);
    });
  });
}

void drawGridOrPlasma(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  const int16_t* cosP3 = t.cos320.data() + f.p3;
  const int cosAtP2 = t.cos200[f.p2];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int tenR = 10 * r;
    const int a = t.cos320[f.p3 + r] + cosAtP2;
    const int b = t.cos320[f.p1 + r];
    const int16_t* w = t.cos320.data() + r;
    fillRow(row, [&](int x) {
      const int s = cosP1[x] + cosP3[x];
      // Both coordinates are scaled before the inner XOR: x = 3, r = 2 gives 30 ^ 20 = 10. Where x
      // equals r the grid term is 0 and the OR leaves b + s.
      return ((10 * x ^ tenR) | (b + s)) ^ (s + a + w[x]);
    });
  });
}

}  // namespace vantrel::scene4
