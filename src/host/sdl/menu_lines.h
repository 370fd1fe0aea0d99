// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the sound-device menu's six lines stand on the picture, for a
// click on one to be its key, as a tap on the page is: 16 rows each from
// row 82, as the default data set's menu picture draws them.
#include <optional>

#include "host/picture/study_panels.h"

namespace vantrel {

// The key ('1' to '6') of the menu line at a pixel of the 320x200 picture.
std::optional<char> menuKeyAt(CanvasPoint pixel);

}  // namespace vantrel
