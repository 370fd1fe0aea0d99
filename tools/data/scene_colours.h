// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Colour indexes of the scene palette the pictures are drawn for: eight
// runs of 32 entries, grey, red, green and blue, each first rising from
// black to full and then falling back. `level` 0..31 picks a step of a
// rising run (brightness 2 * level of 63).
#include <algorithm>
#include <cstdint>

namespace vantrel::data {

inline uint8_t sceneIndex(int run, int level) { return static_cast<uint8_t>(run * 64 + std::clamp(level, 0, 31)); }
inline uint8_t sceneGrey(int level) { return sceneIndex(0, level); }
inline uint8_t sceneRed(int level) { return sceneIndex(1, level); }
inline uint8_t sceneGreen(int level) { return sceneIndex(2, level); }
inline uint8_t sceneBlue(int level) { return sceneIndex(3, level); }

// A 4x4 ordered dither: true on a `fraction` (0..1) share of the pixels,
// so two flat palette colours can blend across a gradient.
inline bool ditherOn(int x, int y, double fraction) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (kBayer[y & 3][x & 3] + 0.5) / 16.0 < fraction;
}

}  // namespace vantrel::data
