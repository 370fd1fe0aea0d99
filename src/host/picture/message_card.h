// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Lines of text on a text-mode picture of their own, light grey on black
// from the top left as a DOS prompt leaves them, a line longer than the
// screen going on in the next row: how a window shows a message the show
// ended with (see Host::showEndMessage).
#include <array>
#include <string>
#include <vector>

#include "host/frame.h"

namespace vantrel {

class MessageCard {
 public:
  explicit MessageCard(const std::vector<std::string>& lines);
  MessageCard(const MessageCard&) = delete;
  MessageCard& operator=(const MessageCard&) = delete;

  // A view of the card, valid while it lives.
  Frame frame() const;

 private:
  std::array<TextCell, kTextColumns * kTextRows> cells_{};
  std::array<DacEntry, 256> dac_{};
  std::array<uint8_t, 16> colourEntries_{};
  std::array<uint8_t, kGraphicsBytes> unshown_{};
  int cursorRow_ = 0;
};

}  // namespace vantrel
