// SPDX-License-Identifier: GPL-2.0-or-later
// A fixture of the layer check: the music engine reaching the show state (forbidden) beside the data files (allowed)
// and libxmp (allowed).
#include <xmp.h>

#include "display/data_files.h"
#include "show/show_state.h"
