// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window with the path that draws it: the graphics card's where it is
// to be had and wanted (--renderer), the CPU's otherwise.
#include <memory>

#include "host/live/refresh_cadence.h"
#include "host/sdl/window_renderer.h"
#include "host/sdl/window_screen.h"

namespace vantrel {

// `requestedScale` as --scale gives it (0: none). Throws ProgramEnd
// (status 1) when no window can be opened.
std::unique_ptr<WindowScreen> openScreen(bool fullscreen, int requestedScale, WindowRenderer renderer,
                                         PresentMode present);

}  // namespace vantrel
