// SPDX-License-Identifier: GPL-2.0-or-later
#include "show/scene_palette.h"

namespace vantrel {

// Computes each entry from its index alone and streams its red, green and blue after a single
// index write, relying on the DAC to advance by itself.
void writeScenePalette(Dac& dac) {
  dac.setWriteIndex(0);
  for (int e = 0; e < 256; ++e) {
    const int run = e / 32, j = e % 32;
    // Entry 40 is run 1, j 8: level 46, grey.
    const auto level = static_cast<uint8_t>(run % 2 == 0 ? 2 * j : 2 * (31 - j));
    const int hue = run / 2;  // 0 grey, 1 red, 2 green, 3 blue
    dac.writeData(hue == 0 || hue == 1 ? level : 0);
    dac.writeData(hue == 0 || hue == 2 ? level : 0);
    dac.writeData(hue == 0 || hue == 3 ? level : 0);
  }
}

}  // namespace vantrel
