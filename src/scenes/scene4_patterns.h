// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Scene 4's cosine plasmas and product-masked patterns, drawn into the even
// rows. Its three moving patterns are in moving_patterns.h.
#include "show/frame_terms.h"

namespace vantrel::scene4 {

void drawWideXorPlasma(const FrameTerms& terms, uint8_t* frameBuffer);
void drawNarrowXorPlasma(const FrameTerms& terms, uint8_t* frameBuffer);
void drawAnchoredXorPlasma(const FrameTerms& terms, uint8_t* frameBuffer);
void drawProductMaskedRipple(const FrameTerms& terms, uint8_t* frameBuffer);
void drawProductMaskedSum(const FrameTerms& terms, uint8_t* frameBuffer);
void drawGridOrPlasma(const FrameTerms& terms, uint8_t* frameBuffer);

}  // namespace vantrel::scene4
