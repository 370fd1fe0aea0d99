// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/sdl_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "host/program_end.h"
#include "host/sdl/quiet_stderr.h"
#include "host/sdl/side_panel.h"
#include "host/sdl/window_scale.h"

namespace vantrel {

// The logo as the window's icon, square, 8-bit RGBA (made at build time).
extern const std::span<const unsigned char> kWindowIconRgba;

namespace {

constexpr int kSmallestAutoScale = 2;

[[noreturn]] void cannotOpen(const std::string& reason) {
  // main prefixes the program's name.
  throw ProgramEnd{1, "cannot open a window (" + reason + "); try --headless"};
}

[[noreturn]] void cannotOpen() { cannotOpen(SDL_GetError()); }

// Without a display SDL falls back to drivers that show nothing; that is no
// window, unless the user asked for one of them.
bool showsNothing(const char* driver) {
  const std::string name = driver ? driver : "";
  return (name == "offscreen" || name == "dummy") && !std::getenv("SDL_VIDEODRIVER");
}

int windowScale(int requested) {
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) return requested > 0 ? requested : kSmallestAutoScale;
  if (requested > 0) {
    const int fits = largestFittingScale(requested, desktop.w, desktop.h);
    if (fits != requested)
      std::fprintf(stderr, "vantrel: --scale %d does not fit the %dx%d desktop; using --scale %d\n", requested,
                   desktop.w, desktop.h, fits);
    return fits;
  }
  // A tenth of the desktop is left for the window's frame and title bar,
  // which the usable bounds do not count.
  const int w = desktop.w * 9 / 10, h = desktop.h * 9 / 10;
  return std::max(kSmallestAutoScale, std::min(w / kAspectWidth, h / kAspectHeight));
}

void setWindowIcon(SDL_Window* window) {
  const int side = static_cast<int>(std::lround(std::sqrt(kWindowIconRgba.size() / 4.0)));
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(kWindowIconRgba.data()), side, side,
                                                         32, side * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;  // the window just has the system's default icon
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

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

SdlScreen::SdlScreen(bool fullscreen, int scale) {
  // The window surface is to be the window's own memory, not a texture of
  // a hidden renderer that might be a software OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The program's own stop-signal handlers are in place from the start.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  {
    // The drivers SDL tries first print their own complaints; the line
    // below says what matters.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) cannotOpen();
  }
  if (showsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    cannotOpen("no display found");
  }
  const int n = windowScale(scale);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("Vantrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, n * kAspectWidth,
                             n * kAspectHeight, flags);
  if (!window_ || !SDL_GetWindowSurface(window_)) {
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    cannotOpen();
  }
  SDL_SetWindowMinimumSize(window_, kAspectWidth, kAspectHeight);
  setWindowIcon(window_);
}

SdlScreen::~SdlScreen() {
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlScreen::present(const RgbFrame& picture) { draw(picture, {}); }

void SdlScreen::setOverlay(std::vector<std::string> lines) {
  // Where an overlay was and is no more, every row is drawn again.
  const auto widest = [](const std::vector<std::string>& text) {
    size_t w = 0;
    for (const std::string& line : text) w = std::max(w, line.size());
    return w;
  };
  if (lines.size() != overlay_.size() || widest(lines) != widest(overlay_)) drawn_ = nullptr;
  overlay_ = std::move(lines);
}

void SdlScreen::presentChangedRows(const RgbFrame& picture, std::span<const uint8_t> changedRows) {
  draw(picture, changedRows);
}

// Every row when `changedRows` is empty, or when the surface is not the one
// drawn last time (a resize makes a new one).
void SdlScreen::draw(const RgbFrame& picture, std::span<const uint8_t> changedRows) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || SDL_LockSurface(surface) != 0) return;
  // A side panel takes the right of the surface; the picture has the rest.
  const PanelPart part = side_ ? panelPartFor(surface->w, side_->width, sideCompactLeft_) : PanelPart{};
  const int w = surface->w - part.width, h = surface->h;
  if (part != sidePart_) {
    sidePart_ = part;
    drawn_ = nullptr;
  }
  // The largest 4:3 area, centred; the rest black.
  const int vw = std::max(1, std::min(w, h * 4 / 3)), vh = std::max(1, std::min(h, w * 3 / 4));
  const SDL_Rect view{(w - vw) / 2, (h - vh) / 2, vw, vh};
  const bool redrawAll = changedRows.empty() || surface != drawn_ || view.x != drawnView_.x || view.y != drawnView_.y ||
                         view.w != drawnView_.w || view.h != drawnView_.h;
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  const int bpp = surface->format->BytesPerPixel;
  if (redrawAll) {
    fillBlack(pixels, surface->pitch, bpp, {0, 0, w, view.y});
    fillBlack(pixels, surface->pitch, bpp, {0, view.y + vh, w, h - view.y - vh});
    fillBlack(pixels, surface->pitch, bpp, {0, view.y, view.x, vh});
    fillBlack(pixels, surface->pitch, bpp, {view.x + vw, view.y, w - view.x - vw, vh});
  }
  uint8_t* viewTop = pixels + static_cast<size_t>(view.y) * surface->pitch + static_cast<size_t>(view.x) * bpp;
  if (isXrgb(surface) && surface->pitch % 4 == 0) {
    auto* out = reinterpret_cast<uint32_t*>(viewTop);
    if (redrawAll)
      scaler_.scale(picture, vw, vh, out, surface->pitch / 4);
    else
      scaler_.scaleChangedRows(picture, vw, vh, out, surface->pitch / 4, changedRows);
  } else {
    converted_.resize(static_cast<size_t>(vw) * vh);
    scaler_.scale(picture, vw, vh, converted_.data(), vw);
    SDL_ConvertPixels(vw, vh, SDL_PIXELFORMAT_ARGB8888, converted_.data(), vw * 4, surface->format->format, viewTop,
                      surface->pitch);
  }
  if (isXrgb(surface) && surface->pitch % 4 == 0) {
    OverlayCanvas canvas(reinterpret_cast<uint32_t*>(viewTop), surface->pitch / 4, vw, vh);
    if (!overlay_.empty()) canvas.textBox(0, 0, overlay_);
    if (painter_) painter_(canvas);
  }
  if (side_) blitSidePanel(*side_, part, surface, w);
  sideLeft_ = w;
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
  drawn_ = surface;
  drawnView_ = view;
}

void SdlScreen::setSidePanel(const RgbFrame* panel, int compactLeft) {
  if ((panel != nullptr) != (side_ != nullptr) && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (panel) {
      const SDL_Point size = windowSizeWithPanel(window_, w, h, panel->width, panel->height);
      SDL_SetWindowSize(window_, size.x, size.y);
      keepOnDesktop(window_);
    } else {
      // Narrowed by what it showed of the panel.
      SDL_SetWindowSize(window_, std::max(kAspectWidth, w - sidePart_.width), h);
    }
  }
  if (panel != side_) drawn_ = nullptr;
  side_ = panel;
  sideCompactLeft_ = compactLeft;
  if (!panel) sidePart_ = {};
}

std::optional<CanvasPoint> SdlScreen::picturePixelAt(int x, int y) const {
  const SDL_Rect& v = drawnView_;
  if (!drawn_ || x < v.x || y < v.y || x >= v.x + v.w || y >= v.y + v.h) return std::nullopt;
  return CanvasPoint{(x - v.x) * kGraphicsWidth / v.w, (y - v.y) * kGraphicsHeight / v.h};
}

bool SdlScreen::sidePanelFits() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return side_ && panelPartFor(w, side_->width, sideCompactLeft_).width > 0;
}

std::optional<CanvasPoint> SdlScreen::sidePanelPointAt(int x, int y) const {
  if (!side_ || !drawn_ || x < sideLeft_ || x >= sideLeft_ + sidePart_.width || y < 0 || y >= side_->height)
    return std::nullopt;
  return CanvasPoint{x - sideLeft_ + sidePart_.left, y};
}

bool SdlScreen::repaintOverOldPicture() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!drawn_ || surface != drawn_ || !painter_ || !isXrgb(surface) || surface->pitch % 4 != 0) return false;
  if (SDL_LockSurface(surface) != 0) return false;
  auto* viewTop = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(drawnView_.y) * surface->pitch +
                  static_cast<size_t>(drawnView_.x) * 4;
  OverlayCanvas canvas(reinterpret_cast<uint32_t*>(viewTop), surface->pitch / 4, drawnView_.w, drawnView_.h);
  painter_(canvas);
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
  return true;
}

bool SdlScreen::presentAgain() {
  if (!drawn_ || SDL_GetWindowSurface(window_) != drawn_) return false;
  SDL_UpdateWindowSurface(window_);
  return true;
}

void SdlScreen::toggleFullscreen() {
  drawn_ = nullptr;
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace vantrel
