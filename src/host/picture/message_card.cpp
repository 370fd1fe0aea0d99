// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/message_card.h"

namespace vantrel {

MessageCard::MessageCard(const std::vector<std::string>& lines) {
  // Text colour n shows DAC entry n; only light grey (7) is lit.
  for (uint8_t n = 0; n < 16; ++n) colourEntries_[n] = n;
  dac_[7] = {42, 42, 42};
  int row = 0;
  for (const std::string& line : lines) {
    for (size_t from = 0; row < kTextRows && (from == 0 || from < line.size()); from += kTextColumns, ++row)
      for (size_t i = from; i < line.size() && i < from + kTextColumns; ++i)
        cells_[static_cast<size_t>(row) * kTextColumns + (i - from)].character = static_cast<uint8_t>(line[i]);
  }
  // The cursor waits below the message, as at the prompt.
  cursorRow_ = row < kTextRows ? row : kTextRows - 1;
}

Frame MessageCard::frame() const {
  Frame frame;
  frame.mode = FrameMode::Text;
  frame.indices = unshown_;
  frame.cells = cells_;
  frame.cursorColumn = 0;
  frame.cursorRow = cursorRow_;
  frame.dac = dac_;
  frame.textColourEntries = colourEntries_;
  return frame;
}

}  // namespace vantrel
