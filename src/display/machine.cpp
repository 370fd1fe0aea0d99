// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/machine.h"

namespace vantrel {

void Machine::waitRetrace() {
  host_.waitRetrace(vga_.frame(), keyboard_);
  keyboard_.retraceBegun();
  pollsSinceRetrace_ = 0;
}

void Machine::poll(Poll kind) {
  const auto bit = static_cast<uint8_t>(kind);
  // A bit still set means the same query was already made since the last retrace or idle. After
  // idling, the mask restarts with this query alone, so Esc, Key, Esc idles once, on the third
  // call.
  if (pollsSinceRetrace_ & bit) {
    host_.idle(vga_.frame(), keyboard_);
    pollsSinceRetrace_ = 0;
  }
  pollsSinceRetrace_ |= bit;
  host_.pumpEvents(keyboard_);
}

bool Machine::escPressed() {
  poll(Poll::Esc);
  return keyboard_.readPort() == kEscMake;
}

std::string Machine::readKey() {
  poll(Poll::Key);
  return keyboard_.readKey();
}

}  // namespace vantrel
