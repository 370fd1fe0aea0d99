// SPDX-License-Identifier: GPL-2.0-or-later
// A fixture of the layer check: a scene that reaches SDL (forbidden) beside the show (allowed).
#include <SDL.h>

#include "show/phase.h"
