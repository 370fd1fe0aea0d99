// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a pattern kernel draws from: the wave tables, the logo edges and
// the per-frame terms, and nothing else of the show.
#include <cstdint>

#include "display/logo_edges.h"
#include "show/tables.h"

namespace vantrel {

// The drift positions after this frame's advance, and the per-phase and
// per-frame values of a few phases.
struct FrameTerms {
  const Tables* tables = nullptr;
  const LogoEdges* logo = nullptr;     // scene 1's plasma only
  int p1 = 0, p2 = 0, p3 = 0, p4 = 0;  // drift1..drift4
  int pX = 0, pY = 0;                  // driftX, driftY
  int mask1 = 0, mask2 = 0;            // per-phase masks of scene 3
  int songRow = 0;                     // the cross-fade's row n
  int revealLimit = 0;                 // the reveal's m: even rows r <= m
  int scroll = 0;                      // scene 3's t
};

// Draws one frame into the 64 KiB frame-buffer window.
using Kernel = void (*)(const FrameTerms& terms, uint8_t* frameBuffer);

}  // namespace vantrel
