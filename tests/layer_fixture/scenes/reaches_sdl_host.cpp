// SPDX-License-Identifier: GPL-2.0-or-later
// A fixture of the layer check: a scene that reaches the window host (forbidden) beside the host interface (allowed).
#include "host/host.h"
#include "host/sdl/sdl_host.h"
