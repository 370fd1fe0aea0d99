// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/window_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// Without a display SDL falls back to drivers that show nothing; that is no
// window, unless the user asked for one of them.
bool showsNothing(const char* driver) {
  const std::string name = driver ? driver : "";
  return (name == "offscreen" || name == "dummy") && !std::getenv("SDL_VIDEODRIVER");
}

}  // namespace

int windowScaleFor(int requested) {
  // No note about a desktop that is none: opening the window says so.
  SDL_Rect desktop;
  if (showsNothing(SDL_GetCurrentVideoDriver()) || SDL_GetDisplayUsableBounds(0, &desktop) != 0)
    return requested > 0 ? requested : kSmallestAutoScale;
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

namespace {

void setWindowIcon(SDL_Window* window) {
  const int side = static_cast<int>(std::lround(std::sqrt(kWindowIconRgba.size() / 4.0)));
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(kWindowIconRgba.data()), side, side,
                                                         32, side * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;  // the window just has the system's default icon
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

WindowScreen::WindowScreen(bool fullscreen, int scale, Uint32 moreWindowFlags) {
  // The program's own stop-signal handlers are in place from the start.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  {
    // The drivers SDL tries first print their own complaints; the line
    // below says what matters.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) cannotOpen(SDL_GetError());
  }
  if (showsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    cannotOpen("no display found");
  }
  const int n = scale;
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) | moreWindowFlags;
  window_ = SDL_CreateWindow("Vantrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, n * kAspectWidth,
                             n * kAspectHeight, flags);
  if (!window_) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    cannotOpen(reason);
  }
  SDL_SetWindowMinimumSize(window_, kAspectWidth, kAspectHeight);
  setWindowIcon(window_);
}

WindowScreen::WindowScreen(SDL_Window* window) : window_(window) { SDL_ShowWindow(window_); }

WindowScreen::~WindowScreen() {
  if (!window_) return;  // given away
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

DisplayRefresh WindowScreen::displayRefresh() {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return {.periodNs = 1'000'000'000 / mode.refresh_rate, .variable = false};
  return {.periodNs = timedRefreshPeriod().value_or(0), .variable = false};
}

WindowScreen::Layout WindowScreen::layoutFor(int w, int h) const {
  // A side panel, or the part of it that fits, takes the right of the
  // window; the picture has the rest.
  const PanelPart part = side_ ? panelPartFor(w, side_->width, sideCompactLeft_) : PanelPart{};
  const int left = w - part.width;
  // The largest 4:3 area, centred; the rest black.
  const int vw = std::max(1, std::min(left, h * 4 / 3)), vh = std::max(1, std::min(h, left * 3 / 4));
  return {.view = {(left - vw) / 2, (h - vh) / 2, vw, vh}, .sideLeft = left, .part = part};
}

void WindowScreen::setOverlay(std::vector<std::string> lines) {
  // Where an overlay was and is no more, every row is drawn again.
  const auto widest = [](const std::vector<std::string>& text) {
    size_t w = 0;
    for (const std::string& line : text) w = std::max(w, line.size());
    return w;
  };
  if (lines.size() != overlay_.size() || widest(lines) != widest(overlay_)) redrawAll();
  overlay_ = std::move(lines);
}

// The position display, then the painter's drawings, all clipped to the
// view.
void WindowScreen::paintOverlays(uint32_t* viewTop, int pitchWords, int viewWidth, int viewHeight) const {
  OverlayCanvas canvas(viewTop, pitchWords, viewWidth, viewHeight);
  if (!overlay_.empty()) canvas.textBox(0, 0, overlay_);
  if (painter_) painter_(canvas);
}

void WindowScreen::setSidePanel(const RgbFrame* panel, int compactLeft) {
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
  if (panel != side_) {
    redrawAll();
    sideAllChanged_ = true;
  }
  side_ = panel;
  sideCompactLeft_ = compactLeft;
  if (!panel) sidePart_ = {};
}

void WindowScreen::sidePanelChanged(std::span<const CanvasArea> areas) {
  // A canvas redraws the same few areas: each is kept once.
  for (const CanvasArea& area : areas)
    if (std::find(sideChanged_.begin(), sideChanged_.end(), area) == sideChanged_.end()) sideChanged_.push_back(area);
}

bool WindowScreen::sidePanelFits() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return side_ && panelPartFor(w, side_->width, sideCompactLeft_).width > 0;
}

std::optional<CanvasPoint> WindowScreen::picturePixelAt(int x, int y) const {
  const SDL_Rect& v = drawnView_;
  if (!drawnOnce_ || x < v.x || y < v.y || x >= v.x + v.w || y >= v.y + v.h) return std::nullopt;
  return CanvasPoint{(x - v.x) * kGraphicsWidth / v.w, (y - v.y) * kGraphicsHeight / v.h};
}

std::optional<CanvasPoint> WindowScreen::sidePanelPointAt(int x, int y) const {
  if (!side_ || !drawnOnce_ || x < sideLeft_ || x >= sideLeft_ + sidePart_.width || y < 0 || y >= side_->height)
    return std::nullopt;
  return CanvasPoint{x - sideLeft_ + sidePart_.left, y};
}

void WindowScreen::toggleFullscreen() {
  redrawAll();
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace vantrel
