// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/sdl_screen.h"

#include <cstring>
#include <span>
#include <string>

#include "host/program_end.h"
#include "host/sdl/side_panel.h"

namespace vantrel {
namespace {

bool isXrgb(const SDL_Surface* surface) {
  const Uint32 f = surface->format->format;
  return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
}

void fillBlack(uint8_t* pixels, int pitch, int bytesPerPixel, const SDL_Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    std::memset(pixels + static_cast<size_t>(y) * pitch + static_cast<size_t>(r.x) * bytesPerPixel, 0,
                static_cast<size_t>(r.w) * bytesPerPixel);
}

}  // namespace

SdlScreen::SdlScreen(bool fullscreen, int scale) : WindowScreen(fullscreen, scale, 0) { takeSurface(); }

SdlScreen::SdlScreen(SDL_Window* window) : WindowScreen(window) { takeSurface(); }

void SdlScreen::takeSurface() {
  // The window surface is to be the window's own memory, not a texture of
  // a hidden renderer that might be a software OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!SDL_GetWindowSurface(window_)) {
    const std::string reason = SDL_GetError();
    throw ProgramEnd{1, "cannot open a window (" + reason + "); try --headless"};
  }
}

// The whole window when the surface is not the one drawn last time (a
// resize makes a new one) or the layout moved; else every row of the view
// when `changedRows` is empty, and of the panel what changed in it.
void SdlScreen::draw(const RgbFrame& picture, std::span<const uint8_t> changedRows) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || SDL_LockSurface(surface) != 0) return;
  const Layout layout = layoutFor(surface->w, surface->h);
  const SDL_Rect& view = layout.view;
  const int w = layout.sideLeft, h = surface->h, vw = view.w, vh = view.h;
  if (layout.part != sidePart_) {
    sidePart_ = layout.part;
    drawn_ = nullptr;
  }
  const bool wholeWindow = surface != drawn_ || view.x != drawnView_.x || view.y != drawnView_.y ||
                           view.w != drawnView_.w || view.h != drawnView_.h;
  const bool wholeView = wholeWindow || changedRows.empty();
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  const int bpp = surface->format->BytesPerPixel;
  if (wholeWindow) {
    fillBlack(pixels, surface->pitch, bpp, {0, 0, w, view.y});
    fillBlack(pixels, surface->pitch, bpp, {0, view.y + vh, w, h - view.y - vh});
    fillBlack(pixels, surface->pitch, bpp, {0, view.y, view.x, vh});
    fillBlack(pixels, surface->pitch, bpp, {view.x + vw, view.y, w - view.x - vw, vh});
  }
  uint8_t* viewTop = pixels + static_cast<size_t>(view.y) * surface->pitch + static_cast<size_t>(view.x) * bpp;
  const bool xrgb = isXrgb(surface) && surface->pitch % 4 == 0;
  if (xrgb) {
    auto* out = reinterpret_cast<uint32_t*>(viewTop);
    if (wholeView)
      scaler_.scale(picture, vw, vh, out, surface->pitch / 4);
    else
      scaler_.scaleChangedRows(picture, vw, vh, out, surface->pitch / 4, changedRows);
    paintOverlays(out, surface->pitch / 4, vw, vh);
  } else {
    converted_.resize(static_cast<size_t>(vw) * vh);
    scaler_.scale(picture, vw, vh, converted_.data(), vw);
    SDL_ConvertPixels(vw, vh, SDL_PIXELFORMAT_ARGB8888, converted_.data(), vw * 4, surface->format->format, viewTop,
                      surface->pitch);
  }
  // Only what was drawn again goes to the display.
  handedOn_.assign(1, view);
  sideLeft_ = w;
  copySidePanel(surface, wholeWindow);
  SDL_UnlockSurface(surface);
  if (wholeWindow)
    SDL_UpdateWindowSurface(window_);
  else
    SDL_UpdateWindowSurfaceRects(window_, handedOn_.data(), static_cast<int>(handedOn_.size()));
  drawn_ = surface;
  drawnView_ = view;
  drawnOnce_ = true;
}

// The panel into the locked surface beside the picture: all of it, or what
// changed since it was last handed on, noted in handedOn_.
void SdlScreen::copySidePanel(SDL_Surface* surface, bool whole) {
  if (!side_) return;
  if (whole || sideAllChanged_) {
    blitSidePanel(*side_, sidePart_, surface, sideLeft_);
    handedOn_.push_back({sideLeft_, 0, surface->w - sideLeft_, surface->h});
  } else {
    for (const CanvasArea& area : sideChanged_)
      if (const SDL_Rect r = blitSidePanelArea(*side_, sidePart_, area, surface, sideLeft_); r.w > 0)
        handedOn_.push_back(r);
  }
  sidePanelHandedOn();
}

bool SdlScreen::repaintOverOldPicture() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!drawn_ || surface != drawn_ || !painter_ || !isXrgb(surface) || surface->pitch % 4 != 0) return false;
  if (SDL_LockSurface(surface) != 0) return false;
  auto* viewTop = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(drawnView_.y) * surface->pitch +
                  static_cast<size_t>(drawnView_.x) * 4;
  OverlayCanvas canvas(reinterpret_cast<uint32_t*>(viewTop), surface->pitch / 4, drawnView_.w, drawnView_.h);
  painter_(canvas);
  copySidePanel(surface, false);
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
  return true;
}

bool SdlScreen::presentAgain() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!drawn_ || surface != drawn_) return false;
  // The panel may have changed beside the still picture.
  if (side_ && !sideChanged_.empty()) {
    if (SDL_LockSurface(surface) != 0) return false;
    copySidePanel(surface, false);
    SDL_UnlockSurface(surface);
  }
  SDL_UpdateWindowSurface(window_);
  return true;
}

}  // namespace vantrel
