// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/open_screen.h"

#include <cstdio>

#include "host/sdl/gpu_screen.h"
#include "host/sdl/quiet_stderr.h"
#include "host/sdl/sdl_screen.h"

namespace vantrel {
namespace {

// SDL's video is up before a window opens, for its scale.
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
  SDL_Window* givenUp = nullptr;
  if (auto gpu = GpuScreen::open(fullscreen, scale, renderer, present != PresentMode::Free, &givenUp)) return gpu;
  if (renderer == WindowRenderer::Card)
    std::fprintf(stderr, "vantrel: SDL has no renderer for the window (%s); scaling on the CPU\n", SDL_GetError());
  // The window the renderer was tried on, if any: a window opened, closed
  // and opened again leaves the X libraries' allocations behind.
  if (givenUp) return std::make_unique<SdlScreen>(givenUp);
  return std::make_unique<SdlScreen>(fullscreen, scale);
}

}  // namespace vantrel
