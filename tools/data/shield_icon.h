// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's icon for the small sizes: the logo's shield drawn for the
// pixel grid of each size (hard edges, symmetric, strokes at least a pixel
// wide), without the lettering, which no longer reads below 48 pixels; and
// the same shapes as a scalable SVG.
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::data {

// The largest size drawn this way; larger icons are made from the logo.
inline constexpr int kLargestShieldIcon = 48;

// size x size pixels of 8-bit R, G, B, alpha, row by row; alpha is 0 or 255.
std::vector<uint8_t> shieldIconRgba(int size);

// The same shield as an SVG document.
std::string shieldIconSvg();

}  // namespace vantrel::data
