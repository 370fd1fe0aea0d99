// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/side_panel.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vantrel {

// Fits a panel of pixels beside the picture in a window and copies it into the window surface.
// panelPartFor() chooses which panel columns show, and both blit functions take that choice along
// with the surface column where the strip starts. The full blit goes through the area blit, then
// blackens the rows below the panel. The remaining functions size the window and pull it back
// inside the usable desktop, and skip that limit when SDL reports no bounds.
PanelPart panelPartFor(int windowWidth, int panelWidth, int compactLeft) {
  // The picture keeps at least half the width.
  const int room = windowWidth - (windowWidth + 1) / 2;
  if (panelWidth <= room) return {0, panelWidth};
  if (panelWidth - compactLeft <= room) return {compactLeft, panelWidth - compactLeft};
  return {};
}

// The inverse of the compact test in panelPartFor(): a part 250 wide needs a window of 500, as 499
// leaves room for 249.
int narrowestWindowFor(int panelWidth, int compactLeft) { return 2 * (panelWidth - compactLeft); }

SDL_Rect blitSidePanelArea(const RgbFrame& panel, PanelPart part, const CanvasArea& area, SDL_Surface* surface,
                           int left) {
  // The area in the surface's columns, clipped to the part shown and to
  // the surface.
  const int x0 = std::max(area.x, part.left),
            x1 = std::min({area.x + area.w, part.left + part.width, part.left + surface->w - left});
  const int y0 = std::max(area.y, 0), y1 = std::min({area.y + area.h, panel.height, surface->h});
  if (x0 >= x1 || y0 >= y1) return {};
  // Panel columns become surface columns here: with the strip at 500 and the part from 150 on,
  // panel column 160 lands at 510.
  const SDL_Rect into{left + x0 - part.left, y0, x1 - x0, y1 - y0};
  const int bpp = surface->format->BytesPerPixel;
  const Uint32 f = surface->format->format;
  auto* pixels = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(into.y) * surface->pitch +
                 static_cast<size_t>(into.x) * bpp;
  const uint32_t* from = panel.pixels.data() + static_cast<size_t>(y0) * panel.width + x0;
  // Both formats keep red, green and blue where the panel's 32-bit pixels have them, so rows are
  // copied without conversion.
  if (f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888) {
    for (int y = 0; y < into.h; ++y)
      std::memcpy(pixels + static_cast<size_t>(y) * surface->pitch, from + static_cast<size_t>(y) * panel.width,
                  static_cast<size_t>(into.w) * 4);
  } else {
    SDL_ConvertPixels(into.w, into.h, SDL_PIXELFORMAT_ARGB8888, from, panel.width * 4, f, pixels, surface->pitch);
  }
  return into;
}

void blitSidePanel(const RgbFrame& panel, PanelPart part, SDL_Surface* surface, int left) {
  const int width = std::min(part.width, surface->w - left);
  // Stops for an empty part or a strip past the surface's edge; a negative width would become a
  // huge memset() size below.
  if (width <= 0) return;
  blitSidePanelArea(panel, part, {0, 0, panel.width, panel.height}, surface, left);
  const int bpp = surface->format->BytesPerPixel;
  auto* pixels = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(left) * bpp;
  for (int y = std::min(panel.height, surface->h); y < surface->h; ++y)
    std::memset(pixels + static_cast<size_t>(y) * surface->pitch, 0, static_cast<size_t>(width) * bpp);
}

SDL_Point windowSizeWithPanel(SDL_Window* window, int width, int height, int panelWidth, int panelHeight) {
  SDL_Point size{width + panelWidth, std::max(height, panelHeight)};
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &desktop) == 0) {
    // The floor of panelWidth + 320 wins over a smaller desktop: with an 800-wide panel on 1000
    // columns the limit is 1120.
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
  // The max() is outermost, so a window wider than the desktop lines up with its left edge.
  const int keptX = std::max(desktop.x, std::min(x, desktop.x + desktop.w - w));
  const int keptY = std::max(desktop.y, std::min(y, desktop.y + desktop.h - h));
  if (keptX != x || keptY != y) SDL_SetWindowPosition(window, keptX, keptY);
}

}  // namespace vantrel
