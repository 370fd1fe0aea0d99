// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A key event as SDL gets it from the X server, pushed into SDL's queue.
#include <SDL.h>

namespace vantrel::testing {

inline void pushKeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

}  // namespace vantrel::testing
