// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What one SDL key event means to the emulated keyboard: the set-1 byte the
// keyboard controller would send, and the key the BIOS would buffer. Keys
// the port keeps for itself reach neither.
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <optional>
#include <string>

#include "host/port_keys.h"
#include "host/seek_request.h"

namespace vantrel {

struct KeyDown {
  PortAction action = PortAction::None;  // set: nothing else reaches the show
  int scanByte = -1;                     // make code for port 0x60; -1 leaves it as it is
  std::string bufferKey;                 // "" when the key's text (if any) comes as a text event
  bool dropsText = false;                // the text event SDL sends for this key is not typed
};

// A key press, typematic repeats included.
KeyDown mapKeyDown(SDL_Scancode scancode, SDL_Keycode key, uint16_t modifiers);

// The seek a key asks for, if any, as the seek-key table binds it.
std::optional<SeekKey> seekKeyFor(SDL_Scancode scancode, bool paused);
// Whether that key pauses the show first (see SeekKeyTaken::PausingFirst).
bool seekKeyPausesFirst(SDL_Scancode scancode, bool paused);

// Whether the show would see a key press in the key buffer: not the port's
// own keys (see mapKeyDown), nor a modifier or lock key alone.
bool showSeesKey(SDL_Scancode scancode, SDL_Keycode key, uint16_t modifiers);

// The break code (make | 0x80) for a key release; -1 for keys with no code.
int breakCode(SDL_Scancode scancode);

}  // namespace vantrel
