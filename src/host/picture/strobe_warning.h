// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The photosensitivity warning a window shows before the show starts, and
// the picture it is shown as: one line of white text on a black text screen.
#include "host/frame.h"

namespace vantrel {

inline constexpr const char* kStrobeWarning = "This show contains a fast strobe. --gentle limits its flashes.";

// The warning as a text-mode picture; a view of storage that lives as long
// as the program.
Frame strobeWarningCard();

}  // namespace vantrel
