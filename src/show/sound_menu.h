// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The sound-device menu: the menu picture faded in from white, one key to
// pick the driver image, then faded out to black.
#include <cstdint>
#include <optional>
#include <string>

#include "show/show.h"

namespace vantrel {

inline constexpr const char* kDeclineMessage = "A sound card is required for this demo...";

// The pack offset a menu key chooses, or nothing for any other key.
std::optional<uint32_t> driverOffsetForKey(const std::string& key);

// Sets show.state.driverOffset, or ends the program (status 1) with the
// decline message on the text screen.
void chooseSoundDevice(Show& show);

}  // namespace vantrel
