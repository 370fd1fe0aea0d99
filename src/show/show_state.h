// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The show's shared state: everything its procedures share, in one plain
// struct that the procedures take by reference. A fresh ShowState is a
// freshly started program (tables still to be filled by fillTables).
#include <array>
#include <cstdint>

#include "display/logo_edges.h"
#include "display/palette.h"
#include "show/drift.h"
#include "show/tables.h"
#include "sound/music_engine.h"

namespace vantrel {

inline constexpr int16_t kTrue = -1;  // the show's flags hold -1 for true

struct ShowState {
  Tables tables;

  Drift driftX, driftY;                  // steps from slowSteps
  Drift drift1, drift2, drift3, drift4;  // steps from fastSteps

  int16_t slowMode = 0;  // kTrue when the command line holds SLOW
  int16_t fadeStep = 0;
  int32_t driverOffset = 0;

  SavedPalette palette;  // savedR, savedG, savedB

  LogoEdges logo;  // rows 13..199 written by the logo scan

  ModuleHeader moduleHeader{};
};

}  // namespace vantrel
