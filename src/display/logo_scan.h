// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The logo scan: the logo's outline, row by row, for the plasma that flows
// around it.
#include "display/logo_edges.h"
#include "display/machine.h"
#include "display/palette.h"

namespace vantrel {

// Sets the graphics mode, blanks the DAC and the saved palette, loads the
// logo picture unseen and records the edges of rows 13..199 with a lit
// (non-zero) pixel (see LogoEdges). Other rows keep their entries. Returns
// with the frame buffer cleared.
void scanLogo(Machine& pc, const char* picture, SavedPalette& palette, LogoEdges& edges);

}  // namespace vantrel
