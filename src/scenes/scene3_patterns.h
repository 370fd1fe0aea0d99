// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Scene 3's wave-table patterns, drawn into the even rows. The moving
// product of orders 29 and 30 is shared with scene 4 (moving_patterns.h).
#include "show/frame_terms.h"

namespace vantrel::scene3 {

void drawTwinWaveXor(const FrameTerms& terms, uint8_t* frameBuffer);
void drawDiagonalXor(const FrameTerms& terms, uint8_t* frameBuffer);
void drawBit3Coincidence(const FrameTerms& terms, uint8_t* frameBuffer);  // only 0 and 8
void drawSplitBitField(const FrameTerms& terms, uint8_t* frameBuffer);    // masks mask1, mask2
void drawCheckerMaskedSplit(const FrameTerms& terms, uint8_t* frameBuffer);
void drawProductGatedBit(const FrameTerms& terms, uint8_t* frameBuffer);  // mask mask1
void drawTripleOr(const FrameTerms& terms, uint8_t* frameBuffer);
void drawScrollingXor(const FrameTerms& terms, uint8_t* frameBuffer);  // scrolled by t
void drawScrollingOr(const FrameTerms& terms, uint8_t* frameBuffer);

}  // namespace vantrel::scene3
