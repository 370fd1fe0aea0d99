// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/side_panel.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vantrel {

// Puts the side panel's pixels into the right strip of the window surface, and sizes and places
// the window when the panel is shown. SdlScreen applies the size from windowSizeWithPanel first
// and then calls keepOnDesktop, which reads that size back from the window. The blit comes later,
// at each draw while a panel is set.
void blitSidePanel(const RgbFrame& panel, SDL_Surface* surface, int left) {
  const int width = std::min(panel.width, surface->w - left);
  if (width <= 0) return;
  const int bpp = surface->format->BytesPerPixel;
  const Uint32 f = surface->format->format;
  const bool xrgb = f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
  auto* pixels = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(left) * bpp;
  const int rows = std::min(panel.height, surface->h);
  if (xrgb) {
    // Row by row, as the surface's pitch may be wider than the strip.
    for (int y = 0; y < rows; ++y)
      std::memcpy(pixels + static_cast<size_t>(y) * surface->pitch,
                  panel.pixels.data() + static_cast<size_t>(y) * panel.width, static_cast<size_t>(width) * 4);
  } else {
    SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_ARGB8888, panel.pixels.data(), panel.width * 4, f, pixels,
                      surface->pitch);
  }
  // The screen's own black fill stops at `left`, so old pixels under a short panel are cleared
  // here.
  for (int y = rows; y < surface->h; ++y)
    std::memset(pixels + static_cast<size_t>(y) * surface->pitch, 0, static_cast<size_t>(width) * bpp);
}

SDL_Point windowSizeWithPanel(SDL_Window* window, int width, int height, int panelWidth, int panelHeight) {
  SDL_Point size{width + panelWidth, std::max(height, panelHeight)};
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &desktop) == 0) {
    // A 960 wide picture and a 640 panel on a 1280 desktop give 1280, leaving the picture 640.
    size.x = std::min(size.x, std::max(desktop.w, panelWidth + 320));
    size.y = std::min(size.y, std::max(desktop.h, 240));
  }
  return size;
}

}  // namespace vantrel

namespace vantrel {

void keepOnDesktop(SDL_Window* window) {
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &desktop) != 0) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  // The outer max wins for a window wider than the desktop, so its left edge stays visible.
  const int keptX = std::max(desktop.x, std::min(x, desktop.x + desktop.w - w));
  const int keptY = std::max(desktop.y, std::min(y, desktop.y + desktop.h - h));
  if (keptX != x || keptY != y) SDL_SetWindowPosition(window, keptX, keptY);
}

}  // namespace vantrel
