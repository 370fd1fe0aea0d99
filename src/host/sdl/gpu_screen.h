// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The graphics card's path: the 320x200 picture (or the 720x400 text
// screen) goes up as a small streaming texture each present, is enlarged
// by whole pixels, nearest, into a texture the card keeps, and that is
// drawn linearly into the picture's 4:3 area of the window: the sharp rule
// SharpScaler follows on the CPU. The window's own drawings and the study
// view's panel are textures of their own, drawn over and beside it. With
// vertical sync a present waits for the display, and the host hands over
// only the retraces the display's refreshes show (see RefreshCadence).
#include <SDL.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/sdl/window_renderer.h"
#include "host/sdl/window_screen.h"

namespace vantrel {

class GpuScreen : public WindowScreen {
 public:
  // Null when SDL has no renderer for the window, or, for
  // WindowRenderer::Auto, only one that draws on the CPU (SDL's software
  // renderer, a software OpenGL): the CPU path does better there.
  // Throws ProgramEnd (status 1) when no window can be opened. A window
  // opened and not kept goes to `givenUp` when asked for (hidden, for
  // another screen to take over), so that no second window is opened.
  static std::unique_ptr<GpuScreen> open(bool fullscreen, int scale, WindowRenderer renderer, bool vsync,
                                         SDL_Window** givenUp = nullptr);
  ~GpuScreen() override;

  void present(const RgbFrame& picture) override;
  void presentChangedRows(const RgbFrame& picture, std::span<const uint8_t>) override { present(picture); }
  bool presentAgain() override;
  bool repaintOverOldPicture() override;
  // The drawings are painted again at the next present, whichever it is.
  void redrawAll() override { paintDue_ = true; }
  ScreenSync sync() const override { return vsync_ ? ScreenSync::Vsync : ScreenSync::None; }
  void setVsync(bool on) override;
  std::optional<int64_t> lastVsyncWallNs() const override { return lastVsyncWallNs_; }
  std::optional<int64_t> timedRefreshPeriod() override;

  // Draws what the last present showed again without presenting it and
  // reads the window's pixels back (0xFFRRGGBB), for comparing with the
  // CPU path.
  RgbFrame readBack();

 private:
  GpuScreen(bool fullscreen, int scale);
  bool start(WindowRenderer renderer, bool vsync);
  // Draws everything into the renderer's back buffer, the window's own
  // drawings painted again first if `paintAgain`.
  bool draw(bool paintAgain);
  void paintDrawings();
  void drawPanel(const Layout& layout);
  // Hands the back buffer to the display, noting when a wait for its
  // vertical sync ended.
  void flip();

  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  // A texture kept while its size and kind stay the same.
  struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    // Makes it w x h, of `access`, filtered by `filter`; false on failure.
    bool fit(SDL_Renderer* renderer, int width, int height, int access, SDL_ScaleMode filter, SDL_BlendMode blend);
  };                  // the renderer frees them all as it goes
  Texture picture_;   // the picture at its own size
  Texture enlarged_;  // the picture enlarged by whole pixels
  Texture drawings_;  // the window's own drawings over the view, clear elsewhere
  Texture panel_;     // the study view's panel
  std::vector<uint32_t> drawingPixels_;
  bool drawingsPainted_ = false;  // something is in drawings_
  bool paintDue_ = false;
  bool havePicture_ = false;
  std::optional<int64_t> lastVsyncWallNs_;
};

}  // namespace vantrel
