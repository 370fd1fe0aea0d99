// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/open_screen.h"

#include <cstdio>

#include "host/sdl/gpu_screen.h"
#include "host/sdl/quiet_stderr.h"
#include "host/sdl/sdl_screen.h"

namespace vantrel {
namespace {

// SDL's video stays up from a screen that was tried and given up to the
// one that is kept: quitting it in between and starting it again at once
// loses the X display now and then.
class VideoHeld {
 public:
  VideoHeld() {
    QuietStderr quiet;  // the screen reports a failure in its own words
    held_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  ~VideoHeld() {
    if (held_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  VideoHeld(const VideoHeld&) = delete;
  VideoHeld& operator=(const VideoHeld&) = delete;

 private:
  bool held_ = false;
};

}  // namespace

std::unique_ptr<WindowScreen> openScreen(bool fullscreen, int requestedScale, WindowRenderer renderer,
                                         PresentMode present) {
  const VideoHeld video;
  const int scale = windowScaleFor(requestedScale);
  if (auto gpu = GpuScreen::open(fullscreen, scale, renderer, present != PresentMode::Free)) return gpu;
  if (renderer == WindowRenderer::Card)
    std::fprintf(stderr, "vantrel: SDL has no renderer for the window (%s); scaling on the CPU\n", SDL_GetError());
  return std::make_unique<SdlScreen>(fullscreen, scale);
}

}  // namespace vantrel
