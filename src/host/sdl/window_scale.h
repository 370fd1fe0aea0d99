// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Window sizes: whole multiples of 320x240, the 4:3 frame of the 320x200
// mode in units of its width.
#include <algorithm>

namespace vantrel {

inline constexpr int kAspectWidth = 320, kAspectHeight = 240;

// The scale asked for, or the largest that fits the desktop when it does
// not (1 at the least, even on a desktop smaller than 320x240).
constexpr int largestFittingScale(int requested, int desktopWidth, int desktopHeight) {
  return std::min(requested, std::max(1, std::min(desktopWidth / kAspectWidth, desktopHeight / kAspectHeight)));
}

}  // namespace vantrel
