// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/open_screen.h"

#include <cstdio>

#include "host/sdl/gpu_screen.h"
#include "host/sdl/sdl_screen.h"

namespace vantrel {

std::unique_ptr<WindowScreen> openScreen(bool fullscreen, int scale, WindowRenderer renderer, PresentMode present) {
  if (auto gpu = GpuScreen::open(fullscreen, scale, renderer, present != PresentMode::Free)) return gpu;
  if (renderer == WindowRenderer::Card)
    std::fprintf(stderr, "vantrel: SDL has no renderer for the window (%s); scaling on the CPU\n", SDL_GetError());
  return std::make_unique<SdlScreen>(fullscreen, scale);
}

}  // namespace vantrel
