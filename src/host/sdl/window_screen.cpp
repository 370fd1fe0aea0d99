// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/window_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "host/picture/font.h"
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

DisplayRefresh WindowScreen::displayRefresh() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return {};
  return {.periodNs = 1'000'000'000 / mode.refresh_rate, .variable = false};
}

WindowScreen::Layout WindowScreen::layoutFor(int w, int h) const {
  // A side panel takes the right of the window; the picture has the rest.
  const int sideWidth = side_ ? std::min(side_->width, w - 1) : 0;
  const int left = w - sideWidth;
  // The largest 4:3 area, centred; the rest black.
  const int vw = std::max(1, std::min(left, h * 4 / 3)), vh = std::max(1, std::min(h, left * 3 / 4));
  return {.view = {(left - vw) / 2, (h - vh) / 2, vw, vh}, .sideLeft = left};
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

// The position display: light grey console text on black, dots doubled
// once the picture is 800 rows high or more, so it stays readable and
// small beside the picture. Then the painter's drawings.
void WindowScreen::paintOverlays(uint32_t* viewTop, int pitchWords, int viewWidth, int viewHeight) const {
  constexpr int kMargin = 4;
  const int dot = viewHeight >= 800 ? 2 : 1;
  size_t columns = 0;
  for (const std::string& line : overlay_) columns = std::max(columns, line.size());
  const int width = overlay_.empty() ? 0 : static_cast<int>(columns) * 8 * dot + 2 * kMargin;
  const int height = overlay_.empty() ? 0 : static_cast<int>(overlay_.size()) * 16 * dot + 2 * kMargin;
  const Font& font = consoleFont();
  for (int y = 0; y < std::min(height, viewHeight); ++y) {
    uint32_t* row = viewTop + static_cast<ptrdiff_t>(y) * pitchWords;
    const int textY = y - kMargin;
    const size_t line = textY >= 0 ? static_cast<size_t>(textY / (16 * dot)) : overlay_.size();
    for (int x = 0; x < std::min(width, pitchWords); ++x) {
      const int textX = x - kMargin;
      bool lit = false;
      if (line < overlay_.size() && textX >= 0) {
        const size_t column = static_cast<size_t>(textX / (8 * dot));
        if (column < overlay_[line].size()) {
          const Glyph& glyph = font[static_cast<uint8_t>(overlay_[line][column])];
          lit = glyph[static_cast<size_t>(textY / dot % 16)] & (0x80 >> (textX / dot % 8));
        }
      }
      row[x] = lit ? kOverlayInk : kOverlayPaper;
    }
  }
  if (painter_) {
    OverlayCanvas canvas(viewTop, pitchWords, viewWidth, viewHeight);
    painter_(canvas);
  }
}

void WindowScreen::setSidePanel(const RgbFrame* panel) {
  if ((panel != nullptr) != (side_ != nullptr) && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (panel) {
      const SDL_Point size = windowSizeWithPanel(window_, w, h, panel->width, panel->height);
      SDL_SetWindowSize(window_, size.x, size.y);
      keepOnDesktop(window_);
    } else {
      SDL_SetWindowSize(window_, std::max(kAspectWidth, w - side_->width), h);
    }
  }
  if (panel != side_) redrawAll();
  side_ = panel;
}

std::optional<CanvasPoint> WindowScreen::picturePixelAt(int x, int y) const {
  const SDL_Rect& v = drawnView_;
  if (!drawnOnce_ || x < v.x || y < v.y || x >= v.x + v.w || y >= v.y + v.h) return std::nullopt;
  return CanvasPoint{(x - v.x) * kGraphicsWidth / v.w, (y - v.y) * kGraphicsHeight / v.h};
}

std::optional<CanvasPoint> WindowScreen::sidePanelPointAt(int x, int y) const {
  if (!side_ || !drawnOnce_ || x < sideLeft_ || x >= sideLeft_ + side_->width || y < 0 || y >= side_->height)
    return std::nullopt;
  return CanvasPoint{x - sideLeft_, y};
}

void WindowScreen::toggleFullscreen() {
  redrawAll();
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace vantrel
