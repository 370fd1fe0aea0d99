// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Turns a Frame into pixels: the colour indices through the DAC (320x200),
// or the text screen (720x400, see text_rasteriser.h).
#include <cstdint>

#include "host/frame.h"
#include "host/picture/rgb_frame.h"

namespace vantrel {

// The picture as the monitor shows it: 320x200 in graphics mode, 720x400 in
// text mode. `retrace` drives blinking text and the cursor.
void renderScreen(const Frame& frame, int64_t retrace, RgbFrame& out);

// The same picture as a 4:3 frame of 1600x1200: each graphics pixel a 5x6
// block, the text screen scaled to the same size. Screenshots, dumps and
// videos use this.
void renderAspectFrame(const Frame& frame, int64_t retrace, RgbFrame& out);

}  // namespace vantrel
