// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What one browser key event means to the emulated keyboard, from the
// event's `code` (the physical key) and `key` (what the layout types): the
// set-1 byte the keyboard controller would send and the key the BIOS would
// buffer. The port's own keys (port_keys.h) reach neither.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/port_keys.h"

namespace vantrel {

struct WebKeyModifiers {
  bool alt = false;  // the left Alt; AltGr types what the layout puts on it
  bool ctrl = false;
};

struct WebKeyDown {
  PortAction action = PortAction::None;  // set: nothing else reaches the show
  int scanByte = -1;                     // make code for port 0x60; -1 leaves it as it is
  std::string bufferKey;                 // "" when the key buffers nothing
};

WebKeyDown mapWebKeyDown(std::string_view code, std::string_view key, WebKeyModifiers modifiers);

// The break code (make | 0x80) for a key release; -1 for keys with no code.
int webBreakCode(std::string_view code);

}  // namespace vantrel
