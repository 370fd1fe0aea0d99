// SPDX-License-Identifier: GPL-2.0-or-later
// A fixture of the layer check: the show reaching SDL through its other name (forbidden) and the standard library
// (allowed).
#include <SDL2/SDL_video.h>

#include <vector>
