// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window and how the picture fills it: the largest 4:3 area, centred,
// scaled sharp (see SharpScaler) straight into the window's own pixels.
// Scaling on the CPU into the window surface costs one pass over the shown
// pixels, less than a software renderer or a software OpenGL needs.
#include <SDL.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/picture/rgb_frame.h"
#include "host/picture/sharp_scaler.h"
#include "host/picture/study_panels.h"
#include "host/sdl/overlay_canvas.h"
#include "host/sdl/side_panel.h"

namespace vantrel {

class SdlScreen {
 public:
  // Throws ProgramEnd (status 1) when no window can be opened.
  SdlScreen(bool fullscreen, int scale);
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  void present(const RgbFrame& picture);
  // The same for a picture that differs from the one presented last only
  // in the marked source rows: only what those reach is drawn again.
  void presentChangedRows(const RgbFrame& picture, std::span<const uint8_t> changedRows);
  // Hands the window's surface over again as the last present left it;
  // false when that is gone (the window was resized) and present() is due.
  bool presentAgain();
  void toggleFullscreen();
  // Lines drawn in the top left corner of the picture at each present from
  // now on, over what the scaler drew; none: the picture alone again.
  void setOverlay(std::vector<std::string> lines);
  void setTitle(const char* title) { SDL_SetWindowTitle(window_, title); }
  // A panel drawn at the right of the window from the next present on, the
  // picture in the area left of it; null: the picture alone. Showing or
  // hiding it widens or narrows a window that is not fullscreen by its width.
  // A window too narrow for all of it beside a picture half its width
  // shows its part from `compactLeft` on, or, narrower still, none of it.
  void setSidePanel(const RgbFrame* panel, int compactLeft);
  // Whether the window, as wide as it is now, shows any of the panel set.
  bool sidePanelFits() const;
  // What lies under a point of the window: a pixel of the 320x200 picture,
  // or a point of the side panel.
  std::optional<CanvasPoint> picturePixelAt(int x, int y) const;
  std::optional<CanvasPoint> sidePanelPointAt(int x, int y) const;
  // Called at each present to draw the window's own things over the
  // picture (see WindowOverlays), after the scaler and the position display.
  using Painter = std::function<void(OverlayCanvas& canvas)>;
  void setPainter(Painter painter) { painter_ = std::move(painter); }
  // The next present draws the whole picture again (a drawing went away).
  void redrawAll() { drawn_ = nullptr; }
  // Draws the painter's things again over the picture the last present
  // left, and hands it over; false when that is gone and present() is due.
  bool repaintOverOldPicture();
  // Where the picture went in the window at the last present.
  SDL_Rect pictureView() const { return drawnView_; }

 private:
  SDL_Window* window_ = nullptr;
  SharpScaler scaler_;
  std::vector<uint32_t> converted_;  // for a window surface that is not 32-bit RGB
  SDL_Surface* drawn_ = nullptr;     // the surface the last present drew into
  SDL_Rect drawnView_{};             // and where in it the picture went
  const RgbFrame* side_ = nullptr;
  int sideCompactLeft_ = 0;
  PanelPart sidePart_;  // what the last present showed of the panel
  int sideLeft_ = 0;    // and where

  void draw(const RgbFrame& picture, std::span<const uint8_t> changedRows);
  std::vector<std::string> overlay_;
  Painter painter_;
};

}  // namespace vantrel
