#pragma once
// The logo's outline, row by row, for the plasma that flows around it.
#include "display/machine.h"
#include "show/show_state.h"

namespace vantrel {

inline constexpr const char* kLogoPicture = "Vantrel.004";
inline constexpr int kFirstLogoRow = 13;

// Sets the graphics mode, blanks the DAC and the saved palette, loads the
// logo unseen and records for rows 13..199 with a lit (non-zero) pixel:
// logoLeft = L - 1, logoWidth = R - L, logoRight = R, with L and R the
// outermost lit columns. Other rows keep their entries. Returns with the
// frame buffer cleared.
void scanLogo(Machine& pc, ShowState& state);

}  // namespace vantrel
