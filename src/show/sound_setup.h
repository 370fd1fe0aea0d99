// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The music set-up: load the chosen driver and the module, start the output
// and the song, and report any failure on the text screen.
#include <cstdint>
#include <string>

#include "show/show.h"

namespace vantrel {

// Channels the module uses: pan map entries other than 255.
int channelCount(const ModuleHeader& header);

// Returns with the song playing from order 0 and the graphics mode set, or
// ends the program (status 1) with one line on the text screen.
void setUpSound(Show& show, const std::string& moduleFile, uint8_t option);

}  // namespace vantrel
