// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The palette all five scenes start from: eight runs of 32 entries, grey,
// red, green and blue, each first ascending (0, 2, .., 62), then descending.
#include "display/dac.h"

namespace vantrel {

// Writes the 256 entries through the ports, from entry 0.
void writeScenePalette(Dac& dac);

}  // namespace vantrel
