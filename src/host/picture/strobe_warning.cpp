// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/strobe_warning.h"

#include <array>
#include <cstring>

namespace vantrel {

Frame strobeWarningCard() {
  static const struct Card {
    std::array<TextCell, kTextColumns * kTextRows> cells{};
    std::array<DacEntry, 256> dac{};
    // Text colour n shows DAC entry n, black but for white (15): blank cells
    // (light grey, 7) stay black.
    std::array<uint8_t, 16> colourEntries{};
    std::array<uint8_t, kGraphicsBytes> unshown{};
    Card() {
      for (uint8_t n = 0; n < 16; ++n) colourEntries[n] = n;
      dac[15] = {63, 63, 63};
      const size_t length = std::strlen(kStrobeWarning);
      const size_t start = kTextColumns * (kTextRows / 2) + (kTextColumns - length) / 2;
      for (size_t i = 0; i < length; ++i) cells[start + i] = {static_cast<uint8_t>(kStrobeWarning[i]), 0x0F};
    }
  } card;
  Frame frame;
  frame.mode = FrameMode::Text;
  frame.indices = card.unshown;
  frame.cells = card.cells;
  frame.cursorColumn = 0;
  frame.cursorRow = kTextRows;  // off the screen: no cursor
  frame.dac = card.dac;
  frame.textColourEntries = card.colourEntries;
  return frame;
}

}  // namespace vantrel
