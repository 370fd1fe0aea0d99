// SPDX-License-Identifier: GPL-2.0-or-later
// A fixture of the layer check: the emulated PC reaching the show (forbidden) beside the neutral frame (allowed).
#include "host/frame.h"
#include "show/show.h"
