// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Cosine wave sums drawn into the even rows from drift1 to drift3, shared by
// scene 2 (orders 13 and 14) and scene 5.
#include "show/frame_terms.h"

namespace vantrel {

// cos320[x+p1] + cos320[p3+x] + cos200[r+p2]
void drawThreeWaveSum(const FrameTerms& terms, uint8_t* frameBuffer);
// cos320[x+p1] + cos320[x+r] + cos200[r+p2] + cos320[p3]
void drawDiagonalSum(const FrameTerms& terms, uint8_t* frameBuffer);

}  // namespace vantrel
