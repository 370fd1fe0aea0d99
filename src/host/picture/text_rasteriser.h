// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The text screen in pixels, 720x400: 9-dot cells of the console font, its
// 16 colours looked up through the frame's text colour entries into the
// DAC, so that DAC fades fade the text as on the real card.
#include <cstdint>

#include "host/frame.h"
#include "host/picture/rgb_frame.h"

namespace vantrel {

inline constexpr int kTextCellWidth = 9;
inline constexpr int kTextCellHeight = 16;
inline constexpr int kTextPictureWidth = kTextColumns * kTextCellWidth;  // 720
inline constexpr int kTextPictureHeight = kTextRows * kTextCellHeight;   // 400

// `retrace` drives blinking text and the cursor (16 frames on, 16 off).
void rasteriseText(const Frame& frame, int64_t retrace, RgbFrame& out);

}  // namespace vantrel
