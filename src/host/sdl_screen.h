#pragma once
// The window and how the picture fills it: 4:3 letterboxed, integer-scaled
// with nearest neighbour, then (only where the window is no exact multiple)
// smoothed linearly to the 4:3 area, so nothing blurs at integer sizes.
#include <SDL.h>

#include <cstdint>

#include "display/screen_renderer.h"

namespace vantrel {

class SdlScreen {
 public:
  // Throws ProgramEnd (status 1) when no window can be opened.
  SdlScreen(bool fullscreen, int scale);
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  void present(const RgbFrame& picture);
  void toggleFullscreen();
  void setTitle(const char* title) { SDL_SetWindowTitle(window_, title); }

 private:
  SDL_Rect viewport() const;
  SDL_Texture* sourceTexture(int width, int height);
  SDL_Texture* scaledTexture(int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;
  SDL_Texture* scaled_ = nullptr;
  int sourceWidth_ = 0, sourceHeight_ = 0;
  int scaledWidth_ = 0, scaledHeight_ = 0;
  bool targets_ = false;  // the renderer can draw into textures
};

}  // namespace vantrel
