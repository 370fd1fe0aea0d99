// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A panel of host-drawn pixels at the right edge of the window surface,
// beside the picture (the study view's canvas).
#include <SDL.h>

#include "host/picture/rgb_frame.h"
#include "host/picture/study_panels.h"

namespace vantrel {

// The columns of a panel that a window shows: all of it, the part from
// `compactLeft` on (which makes sense alone), or nothing, whichever is the
// most that leaves the picture at least half the window's width.
struct PanelPart {
  int left = 0, width = 0;  // in the panel's columns
  bool operator==(const PanelPart&) const = default;
};
PanelPart panelPartFor(int windowWidth, int panelWidth, int compactLeft);
// The narrowest window that shows the part from `compactLeft` on.
int narrowestWindowFor(int panelWidth, int compactLeft);

// Copies the part of `panel` into the surface's columns from `left` on,
// top aligned, and makes the rest of that strip black. The surface is
// locked.
void blitSidePanel(const RgbFrame& panel, PanelPart part, SDL_Surface* surface, int left);
// Copies `area` of the panel alone, as far as the part shows it, and
// returns the surface's rectangle it covered (empty: none).
SDL_Rect blitSidePanelArea(const RgbFrame& panel, PanelPart part, const CanvasArea& area, SDL_Surface* surface,
                           int left);

// The window's size with a panel of `panelWidth` x `panelHeight` beside a
// picture area of `width` x `height`, no wider than the desktop allows: the
// picture gives up what does not fit.
SDL_Point windowSizeWithPanel(SDL_Window* window, int width, int height, int panelWidth, int panelHeight);

// Moves a window that reaches past the desktop's right or bottom edge back
// onto it, as far as it fits.
void keepOnDesktop(SDL_Window* window);

}  // namespace vantrel
