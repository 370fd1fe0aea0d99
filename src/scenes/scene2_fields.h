// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Scene 2's own fields, drawn into the even rows. Its XOR, product and
// cross-XOR fields are the moving patterns (moving_patterns.h); its
// three-wave and diagonal sums are shared with scene 5 (wave_sums.h).
#include "show/frame_terms.h"

namespace vantrel::scene2 {

// u = x + wave640[pX], v = r + wave400[pY].
void drawProductOr(const FrameTerms& terms, uint8_t* frameBuffer);  // (u v) OR (v XOR u)
// u XOR v on the even rows r <= revealLimit; r = 200 lands past the shown area.
void drawRevealedXor(const FrameTerms& terms, uint8_t* frameBuffer);
// (cross-XOR field, at most 255 - 4n) OR (three-wave sum, at most 4n), n the song row.
void drawCrossFade(const FrameTerms& terms, uint8_t* frameBuffer);

// Sums of T1 = cos320[x+p1], T2 = cos320[p3+x], T3 = cos320[x+r],
// T4 = cos200[r+p2], T5 = cos200[p4+r], T6 = cos320[p3].
void drawFiveWaveSum(const FrameTerms& terms, uint8_t* frameBuffer);       // T1+T2+T3+T4+T5
void drawFourWaveSum(const FrameTerms& terms, uint8_t* frameBuffer);       // T1+T2+T3+T4
void drawPlainDiagonalSum(const FrameTerms& terms, uint8_t* frameBuffer);  // T1+T3+T4
void drawTwoWaveSum(const FrameTerms& terms, uint8_t* frameBuffer);        // T1+T4+T6
// (sin320[x+p1] + sin200[r+p2]) XOR (cos320[p3+x] + cos200[p4+r])
void drawSineXor(const FrameTerms& terms, uint8_t* frameBuffer);

}  // namespace vantrel::scene2
