// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A panel of host-drawn pixels at the right edge of the window surface,
// beside the picture (the study view's canvas).
#include <SDL.h>

#include "host/picture/rgb_frame.h"

namespace vantrel {

// Copies `panel` into the surface's columns from `left` on, top aligned,
// and makes the rest of that strip black. The surface is locked.
void blitSidePanel(const RgbFrame& panel, SDL_Surface* surface, int left);

// The window's size with a panel of `panelWidth` x `panelHeight` beside a
// picture area of `width` x `height`, no wider than the desktop allows: the
// picture gives up what does not fit.
SDL_Point windowSizeWithPanel(SDL_Window* window, int width, int height, int panelWidth, int panelHeight);

// Moves a window that reaches past the desktop's right or bottom edge back
// onto it, as far as it fits.
void keepOnDesktop(SDL_Window* window);

}  // namespace vantrel
