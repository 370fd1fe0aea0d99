// SPDX-License-Identifier: GPL-2.0-or-later
// A fixture of the layer check: the window host reaching the emulated PC (forbidden) beside SDL (allowed).
#include <SDL.h>

#include "display/vga.h"
