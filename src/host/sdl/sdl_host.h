// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The live host: an SDL2 window with sound. This header does not include
// SDL, so the show's entry can choose a host without seeing it.
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/live/refresh_cadence.h"
#include "host/sdl/window_renderer.h"

namespace vantrel {

struct SdlHostSettings {
  bool fullscreen = false;
  int scale = 0;                                   // window of scale x (320x240); 0 picks a size that fits the desktop
  bool gentle = false;                             // hold pictures that would flash more than the rule allows
  bool strobeWarning = true;                       // show the photosensitivity warning before the show
  bool study = false;                              // start with the study view (F2) shown
  int volumePercent = 100;                         // what the sound device plays, of the music's level
  std::vector<std::string> keyList{};              // shown over the picture by F1 and '?'
  PresentMode present = PresentMode::Auto;         // in step with the display's refresh, or free
  WindowRenderer renderer = WindowRenderer::Auto;  // the graphics card or the CPU scales the picture
};

// Opens the window and, if asked, shows the strobe warning for a few seconds
// (a key ends it early; the show's clock starts after it). Where no display can be opened, throws ProgramEnd
// (status 1) with one line that says so and suggests --headless.
std::unique_ptr<Host> makeSdlHost(const SdlHostSettings& settings);

}  // namespace vantrel
