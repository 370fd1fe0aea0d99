// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's icon: the logo picture as it looks on screen (pixels 1.2
// times as tall as wide, colours of the scene palette), cut to a square
// around the shield, with everything around the shield transparent.
#include <cstdint>
#include <vector>

namespace vantrel::data {

// size x size pixels of 8-bit R, G, B, alpha, row by row.
std::vector<uint8_t> logoIconRgba(int size);

// The window's icon; the installed sizes are chosen by the build.
inline constexpr int kWindowIconSize = 64;

}  // namespace vantrel::data
