// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenes/scene2_fields.h"

#include <algorithm>

#include "scenes/even_rows.h"

namespace vantrel::scene2 {

// The row fixes v and the pixel supplies u; the OR then lights each bit set in either field. For u
// = 5 and v = 6 that is 30 OR 3, or 31.
void drawProductOr(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int du = t.wave640[f.pX];
  const int dv = t.wave400[f.pY];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int v = r + dv;
    fillRow(row, [&](int x) {
      const int u = x + du;
      return (u * v) | (v ^ u);
    });
  });
}

void drawRevealedXor(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int du = t.wave640[f.pX];
  const int dv = t.wave400[f.pY];
  // The limit is inclusive and changes with the frame, so drawEvenRows with its fixed 200 rows
  // does not fit. A limit of 0 draws row 0 alone, and rows beyond the limit keep what they hold.
  for (int r = 0; r <= f.revealLimit; r += 2) {
    const int v = r + dv;
    fillRow(frameBuffer + r * kRowWidth, [&](int x) { return (x + du) ^ v; });
  }
}

void drawCrossFade(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int du = t.wave640[f.pX];
  const int dv = t.wave400[f.pY];
  // The column terms are the same on every row: u, 320 u and T1 + T2, in
  // the show's own 16-bit words (the low 8 bits of every sum are exact in
  // them, and 16-bit lanes vectorise twice as wide as int).
  int16_t u[kRowWidth], u320[kRowWidth], t1t2[kRowWidth];
  for (int x = 0; x < kRowWidth; ++x) {
    u[x] = static_cast<int16_t>(x + du);
    u320[x] = static_cast<int16_t>(320 * u[x]);
    t1t2[x] = static_cast<int16_t>(t.cos320[x + f.p1] + t.cos320[f.p3 + x]);
  }
  // The ceilings add up to 255: row 0 gives 0 and 255, the cross-XOR alone, and row 32 gives 128
  // and 127. Rows 0 to 63 keep both within 0..255; from 64 on the XOR ceiling would be negative.
  const auto waveCeiling = static_cast<int16_t>(4 * f.songRow);
  const auto xorCeiling = static_cast<int16_t>(255 - 4 * f.songRow);
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const auto v = static_cast<int16_t>(r + dv);
    const auto v320 = static_cast<int16_t>(320 * v);
    const int16_t t4 = t.cos200[r + f.p2];
    fillRow(row, [&](int x) {
      const auto crossXor = static_cast<int16_t>(static_cast<int16_t>(u[x] + v320) ^ static_cast<int16_t>(u320[x] + v));
      // The AND must come before the minimum. A sum of -10 becomes 246 and is capped at 128 on
      // song row 32; unmasked, -10 would pass under the ceiling and still be stored as 246.
      const auto w = std::min(static_cast<int16_t>((t1t2[x] + t4) & 255), waveCeiling);
      const auto q = std::min(static_cast<int16_t>(crossXor & 255), xorCeiling);
      // An OR is never larger than the sum of its parts, so two capped values cannot exceed 255
      // and wrap.
      return q | w;
    });
  });
}

void drawFiveWaveSum(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  // Moving the pointer by the phase turns cosP1[x] into cos320[x + p1], so the table must reach
  // 319 entries past the largest phase.
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  const int16_t* cosP3 = t.cos320.data() + f.p3;
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    // Terms that do not depend on x are summed once per row, which leaves three table reads a
    // pixel.
    const int a = t.cos200[r + f.p2] + t.cos200[f.p4 + r];
    const int16_t* cosR = t.cos320.data() + r;
    fillRow(row, [&](int x) { return cosP1[x] + cosP3[x] + cosR[x] + a; });
  });
}

void drawFourWaveSum(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  const int16_t* cosP3 = t.cos320.data() + f.p3;
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.cos200[r + f.p2];
    const int16_t* cosR = t.cos320.data() + r;
    fillRow(row, [&](int x) { return cosP1[x] + cosP3[x] + cosR[x] + a; });
  });
}

// Neither p3 nor p4 is read here, so those drifts have no effect on this field.
void drawPlainDiagonalSum(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.cos200[r + f.p2];
    const int16_t* cosR = t.cos320.data() + r;
    fillRow(row, [&](int x) { return cosP1[x] + cosR[x] + a; });
  });
}

void drawTwoWaveSum(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  // This term is the same for every pixel, so p3 shifts all the colour numbers together and leaves
  // the wave's shape alone.
  const int cosAtP3 = t.cos320[f.p3];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.cos200[r + f.p2] + cosAtP3;
    fillRow(row, [&](int x) { return cosP1[x] + a; });
  });
}

void drawSineXor(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* sinP1 = t.sin320.data() + f.p1;
  const int16_t* cosP3 = t.cos320.data() + f.p3;
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    // p1 and p2 move only the sine side and p3 and p4 only the cosine side, so the two waves drift
    // independently under the XOR.
    const int s = t.sin200[r + f.p2];
    const int c = t.cos200[f.p4 + r];
    fillRow(row, [&](int x) { return (sinP1[x] + s) ^ (cosP3[x] + c); });
  });
}

}  // namespace vantrel::scene2
