// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Scene 5's interference fields, drawn into the even rows from drift1 to
// drift3. Its three-wave and diagonal sums are shared with scene 2
// (wave_sums.h).
#include "show/frame_terms.h"

namespace vantrel::scene5 {

void drawAndField(const FrameTerms& terms, uint8_t* frameBuffer);
void drawCheckerField(const FrameTerms& terms, uint8_t* frameBuffer);
void drawOrField(const FrameTerms& terms, uint8_t* frameBuffer);

}  // namespace vantrel::scene5
