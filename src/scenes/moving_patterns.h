// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Integer patterns moved by driftX and driftY through wave640 and wave400:
// u = x + wave640[pX], v = r + wave400[pY]. Scene 3 uses the product,
// scene 4 all three. u and v can be negative; pixels keep the low 8 bits.
#include "show/frame_terms.h"

namespace vantrel {

void drawMovingXor(const FrameTerms& terms, uint8_t* frameBuffer);        // u XOR v
void drawMovingProduct(const FrameTerms& terms, uint8_t* frameBuffer);    // u * v
void drawMovingOffsetXor(const FrameTerms& terms, uint8_t* frameBuffer);  // (u + 320v) XOR (320u + v)

}  // namespace vantrel
