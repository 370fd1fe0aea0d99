// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window and how the picture fills it: the largest 4:3 area, centred,
// with the study view's panel, if shown, at the right. Two screens draw
// into it: SdlScreen scales on the CPU into the window's own pixels, and
// GpuScreen has the graphics card scale through SDL's renderer, in step
// with the display's refresh. Both scale by the sharp rule (SharpScaler).
#include <SDL.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/live/refresh_cadence.h"
#include "host/picture/rgb_frame.h"
#include "host/picture/study_panels.h"
#include "host/sdl/overlay_canvas.h"
#include "host/sdl/side_panel.h"

namespace vantrel {

// The window's scale for --scale `requested` (0: the largest that fits the
// desktop), with a note on standard error when the one asked for does not
// fit. Needs SDL's video.
int windowScaleFor(int requested);

class WindowScreen {
 public:
  virtual ~WindowScreen();
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  virtual void present(const RgbFrame& picture) = 0;
  // The same for a picture that differs from the one presented last only
  // in the marked source rows: only what those reach is drawn again.
  virtual void presentChangedRows(const RgbFrame& picture, std::span<const uint8_t> changedRows) = 0;
  // Hands the picture over again as the last present left it; false when
  // that is gone (the window was resized) and present() is due.
  virtual bool presentAgain() = 0;
  // Draws the painter's things again over the picture the last present
  // left, and hands it over; false when that is gone and present() is due.
  virtual bool repaintOverOldPicture() = 0;
  // The next present draws the whole picture again (a drawing went away).
  virtual void redrawAll() = 0;
  // Whether a present waits for the display's vertical sync, and turns
  // that on or off; a screen without one ignores it.
  virtual ScreenSync sync() const = 0;
  virtual void setVsync(bool on) = 0;
  // The steady-clock time at which the last present that waited for the
  // display came back (a refresh began then); none before any did.
  virtual std::optional<int64_t> lastVsyncWallNs() const = 0;
  // The display's refresh period as presents that wait for it find it
  // (a few blank ones, timed); none where presents do not wait.
  virtual std::optional<int64_t> timedRefreshPeriod() { return std::nullopt; }

  // The refresh of the display the window is on, as SDL reports it, or
  // where it reports none, as the presents time it.
  DisplayRefresh displayRefresh();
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
  // The areas of the panel set that were drawn again since the last
  // present: only they are handed to the display again.
  void sidePanelChanged(std::span<const CanvasArea> areas);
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
  // Where the picture went in the window at the last present.
  SDL_Rect pictureView() const { return drawnView_; }
  // Whether the painter draws anything at the coming presents: a screen
  // that keeps the drawings apart from the picture skips them when not.
  void setDrawingsShown(bool shown) { drawingsShown_ = shown; }

 protected:
  // A window of `scale` x 320x240 (see windowScaleFor). Throws ProgramEnd
  // (status 1) when none can be opened.
  WindowScreen(bool fullscreen, int scale, Uint32 moreWindowFlags);
  // Takes over a window another screen opened, with its start of SDL's
  // video, and shows it.
  explicit WindowScreen(SDL_Window* window);
  // Gives the window away (see the constructor above); this screen then
  // holds none.
  SDL_Window* releaseWindow() { return std::exchange(window_, nullptr); }

  // Where the picture and the panel go in a window area of w x h.
  struct Layout {
    SDL_Rect view;   // the picture's 4:3 area
    int sideLeft;    // the panel's first column
    PanelPart part;  // and what of the panel is shown there
  };
  Layout layoutFor(int w, int h) const;
  // The position display's lines and the painter's drawings, over a view.
  void paintOverlays(uint32_t* viewTop, int pitchWords, int viewWidth, int viewHeight) const;
  bool hasOverlayLines() const { return !overlay_.empty(); }

  SDL_Window* window_ = nullptr;
  const RgbFrame* side_ = nullptr;
  int sideCompactLeft_ = 0;
  SDL_Rect drawnView_{};  // where the last present put the picture
  PanelPart sidePart_;    // what it showed of the panel
  int sideLeft_ = 0;      // and where
  bool drawnOnce_ = false;
  bool drawingsShown_ = true;
  Painter painter_;
  // What of the panel changed since a screen last handed it on: all of it
  // (another panel), or these areas.
  bool sideAllChanged_ = true;
  std::vector<CanvasArea> sideChanged_;
  void sidePanelHandedOn() {
    sideAllChanged_ = false;
    sideChanged_.clear();
  }

 private:
  std::vector<std::string> overlay_;
};

}  // namespace vantrel
