// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The CPU path: the picture scaled sharp straight into the window's own
// pixels (its surface). Scaling on the CPU into the window surface costs one
// pass over the shown pixels, less than a software renderer or a software
// OpenGL needs; the window surface cannot wait for the display's vertical
// sync, so every retrace is presented at its own moment.
#include <SDL.h>

#include <span>
#include <vector>

#include "host/picture/sharp_scaler.h"
#include "host/sdl/window_screen.h"

namespace vantrel {

class SdlScreen : public WindowScreen {
 public:
  // Throws ProgramEnd (status 1) when no window can be opened.
  SdlScreen(bool fullscreen, int scale);
  // On a window another screen opened and gave up (see WindowScreen).
  explicit SdlScreen(SDL_Window* window);

  void present(const RgbFrame& picture) override { draw(picture, {}); }
  void presentChangedRows(const RgbFrame& picture, std::span<const uint8_t> changedRows) override {
    draw(picture, changedRows);
  }
  bool presentAgain() override;
  bool repaintOverOldPicture() override;
  void redrawAll() override { drawn_ = nullptr; }
  ScreenSync sync() const override { return ScreenSync::None; }
  void setVsync(bool) override {}
  std::optional<int64_t> lastVsyncWallNs() const override { return std::nullopt; }

 private:
  SharpScaler scaler_;
  std::vector<uint32_t> converted_;  // for a window surface that is not 32-bit RGB
  SDL_Surface* drawn_ = nullptr;     // the surface the last present drew into
  std::vector<SDL_Rect> handedOn_;   // the rectangles a present hands to the display

  void draw(const RgbFrame& picture, std::span<const uint8_t> changedRows);
  void copySidePanel(SDL_Surface* surface, bool whole);
  void takeSurface();
};

}  // namespace vantrel
