// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenes/wave_sums.h"

#include "scenes/even_rows.h"

namespace vantrel {

// Neither x wave depends on the row, so each drawn row repeats one profile, raised or lowered by
// a.
void drawThreeWaveSum(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  const int16_t* cosP3 = t.cos320.data() + f.p3;
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.cos200[r + f.p2];
    fillRow(row, [&](int x) { return cosP1[x] + cosP3[x] + a; });
  });
}

void drawDiagonalSum(const FrameTerms& f, uint8_t* frameBuffer) {
  const Tables& t = *f.tables;
  const int16_t* cosP1 = t.cos320.data() + f.p1;
  const int cosAtP3 = t.cos320[f.p3];
  drawEvenRows(frameBuffer, [&](int r, uint8_t* row) {
    const int a = t.cos200[r + f.p2] + cosAtP3;
    // Starting at r makes w[x] the entry x + r, which is equal along a diagonal: x = 10, r = 20
    // and x = 12, r = 18 both read entry 30.
    const int16_t* w = t.cos320.data() + r;
    fillRow(row, [&](int x) { return cosP1[x] + w[x] + a; });
  });
}

}  // namespace vantrel
