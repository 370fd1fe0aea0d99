// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Scene 1's plasma: cosine waves over the even rows, flowing around the
// logo, whose edges come from the logo scan (FrameTerms::logo).
#include "show/frame_terms.h"

namespace vantrel {

// Rows 0..12 of the wave go to frame-buffer rows 0, 2, .., 12. From row 13
// on, each wave row y skips the logo's columns of table row y and lands one
// frame-buffer row lower; a row without a lit pixel writes 321 bytes and
// moves the rest of the band one byte on. The last row lies past the shown
// area, inside the 64 KiB window.
void drawLogoPlasma(const FrameTerms& terms, uint8_t* frameBuffer);

}  // namespace vantrel
