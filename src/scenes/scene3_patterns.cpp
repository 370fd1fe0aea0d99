// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenes/scene3_patterns.h"

#include "scenes/even_rows.h"

namespace vantrel::scene3 {

namespace {

// The bit-3 coincidence and the triple OR share their terms: per row
// a = sin200[r+p2] + sin320[p3] and b = cos200[r+p4] + cos320[p1]; per
// pixel the sine sum s = sin320[x+p1] + a + w and the cosine sum
// c = cos320[x+p3] + b + w, with w = cos320[x+r]. combine(s, c, x, r)
// gives the pixel.
template <class Combine>
void drawCrossedSums(const FrameTerms& f, uint8_t* frameBuffer, Combine combine) {
  const Tables& t = *f.tables;
  const int16_t* sinP1 = t.sin320.data() + f.p1;
  const int16_t* cosP3 = t.cos320.data() + f.p3;
  // Each phase works twice: p3 shifts the cosine wave sideways and is a constant in the sine sum,
  // and p1 does the reverse.
  const int sinAtP3 = t.sin320[f.p3], cosAtP1 = t.cos320[f.p1];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.sin200[r + f.p2] + sinAtP3;
    const int b = t.cos200[r + f.p4] + cosAtP1;
    const int16_t* w = t.cos320.data() + r;
    // x and r are handed on for combiners that need the position, such as the triple OR; the bit-3
    // test ignores them.
    fillRow(row, [&](int x) { return combine(sinP1[x] + a + w[x], cosP3[x] + b + w[x], x, r); });
  });
}

}  // namespace

void drawTwinWaveXor(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* sinP1 = t.sin320.data() + f.p1;
  const int16_t* cosP3 = t.cos320.data() + f.p3;
  // These frame constants are the only place p4 enters, since both row terms below use p2. They
  // are added before the XOR, so they alter carries and with them the pattern, not just its
  // colours.
  const int fa = t.sin200[f.p2 + f.p4] + t.sin320[f.p1 + f.p3];
  const int fb = t.cos200[f.p2 + f.p4];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.sin200[r + f.p2] + fa;
    const int b = t.cos200[r + f.p2] + fb;
    fillRow(row, [&](int x) { return (sinP1[x] + a) ^ (cosP3[x] + b); });
  });
}

void drawDiagonalXor(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* sinP3 = t.sin320.data() + f.p3;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.sin200[r + f.p2];
    const int b = t.cos200[r + f.p4];
    const int16_t* w = t.cos320.data() + r;
    // The same diagonal wave w is added on both sides. It does not cancel, because XOR does not
    // undo an addition.
    fillRow(row, [&](int x) { return (w[x] + sinP3[x] + a) ^ (cosP1[x] + b + w[x]); });
  });
}

// The pixel is 8 where both sums have bit 3 set, otherwise 0: sums 12 and 9 give 8, 12 and 7 give
// 0.
void drawBit3Coincidence(const FrameTerms& f, uint8_t* frameBuffer) {
  drawCrossedSums(f, frameBuffer, [](int s, int c, int, int) { return (s & 8) & (c & 8); });
}

void drawSplitBitField(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* sinP1 = t.sin320.data() + f.p1;
  const int16_t* sinP3 = t.sin320.data() + f.p3;
  const int m1 = f.mask1, m2 = f.mask2;
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.sin200[r + f.p2];
    const int b = t.sin200[r + f.p4];
    const int16_t* w = t.sin320.data() + r;
    // Masks without common bits keep the two sums apart in the pixel. For sums 13 and 30, masks 8
    // and 7 give 8 OR 6 = 14, and swapped masks give 5 OR 8 = 13.
    fillRow(row, [&](int x) { return ((sinP1[x] + a) & m1) | ((sinP3[x] + w[x] + b) & m2); });
  });
}

void drawCheckerMaskedSplit(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* sinP1 = t.sin320.data() + f.p1;
  const int16_t* sinP3 = t.sin320.data() + f.p3;
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.sin200[r + f.p2];
    const int b = t.sin200[r + f.p4];
    const int16_t* w = t.sin320.data() + r;
    // The low three bits pass only where r and x differ: r = 2 and x = 7 let through bits 0 and 2.
    // Bit 3 comes from the second sum ungated, so pixels stay within 0..15.
    fillRow(row, [&](int x) { return ((sinP1[x] + a + w[x]) & (r ^ x) & 7) | ((sinP3[x] + w[x] + b) & 8); });
  });
}

void drawProductGatedBit(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* sinP1 = t.sin320.data() + f.p1;
  const int16_t* sinP3 = t.sin320.data() + f.p3;
  const int m = f.mask1;
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.sin200[r + f.p2];
    const int b = t.sin200[r + f.p4];
    const int16_t* w = t.sin320.data() + r;
    // The product gates the masked bit. With mask 8, x = 3 and r = 4 give 12, which lets bit 3
    // through, while r = 2 gives 6 and a 0 pixel. Row 0 and column 0 are therefore 0.
    fillRow(row, [&](int x) { return (((sinP1[x] + a) & m) | ((sinP3[x] + w[x] + b) & m)) & (x * r); });
  });
}

void drawTripleOr(const FrameTerms& f, uint8_t* frameBuffer) {
  // On row 0 and in column 0 the product is 0, leaving just the two sums.
  drawCrossedSums(f, frameBuffer, [](int s, int c, int x, int r) { return s | c | (x * r); });
}

void drawScrollingXor(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  const int frameTerm = t.cos320[f.p1];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    // Scroll moves only the x XOR s part, not the waves. A step of 2 equals one drawn row, so that
    // part moves by exactly one drawn row a frame. A negative s is fine, as only its low 8 bits
    // count.
    const int s = r + f.scroll;
    const int a = t.cos200[r + f.p2] + frameTerm;
    const int16_t* w = t.cos320.data() + r;
    fillRow(row, [&](int x) { return (cosP1[x] + w[x] + a) ^ x ^ s; });
  });
}

void drawScrollingOr(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  // Here p3 and p4 act only through this constant, so they shift the wave's values but not its
  // position.
  const int frameTerm = t.cos320[f.p3] + t.cos200[f.p4];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int s = r + f.scroll;
    const int a = t.cos200[r + f.p2] + frameTerm;
    // The OR keeps each bit of the scrolling x XOR s grid set, so the wave can only fill in bits
    // the grid leaves 0.
    fillRow(row, [&](int x) { return (x ^ s) | (cosP1[x] + a); });
  });
}

}  // namespace vantrel::scene3
