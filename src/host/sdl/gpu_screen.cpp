// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/gpu_screen.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "host/live/refresh_period.h"

namespace vantrel {
namespace {

// Whether a renderer draws on the CPU after all: SDL's own software
// renderer, or OpenGL from a software rasteriser, which SDL counts as
// accelerated.
bool drawsOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  const std::string_view name = info.name ? info.name : "";
  if (name == "software" || !(info.flags & SDL_RENDERER_ACCELERATED)) return true;
  if (!name.starts_with("opengl")) return false;
  // The renderer's context is current: its GL_RENDERER string names the
  // rasteriser.
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* text = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  const std::string_view rasteriser = text ? text : "";
  for (const std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (rasteriser.find(soft) != std::string_view::npos) return true;
  return false;
}

}  // namespace

bool GpuScreen::Texture::fit(SDL_Renderer* renderer, int width, int height, int access, SDL_ScaleMode filter,
                             SDL_BlendMode blend) {
  if (texture && w == width && h == height) return true;
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
  w = texture ? width : 0;
  h = texture ? height : 0;
  if (!texture) return false;
  SDL_SetTextureScaleMode(texture, filter);
  SDL_SetTextureBlendMode(texture, blend);
  return true;
}

GpuScreen::GpuScreen(bool fullscreen, int scale) : WindowScreen(fullscreen, scale, SDL_WINDOW_HIDDEN) {}

GpuScreen::~GpuScreen() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

std::unique_ptr<GpuScreen> GpuScreen::open(bool fullscreen, int scale, WindowRenderer renderer, bool vsync,
                                           SDL_Window** givenUp) {
  if (renderer == WindowRenderer::Software) return nullptr;
  // SDL told to render in software has nothing but what auto refuses.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (renderer == WindowRenderer::Auto && driver && std::string_view(driver) == "software") return nullptr;
  std::unique_ptr<GpuScreen> screen(new GpuScreen(fullscreen, scale));
  if (!screen->start(renderer, vsync)) {
    if (screen->renderer_) SDL_DestroyRenderer(std::exchange(screen->renderer_, nullptr));
    if (givenUp) *givenUp = screen->releaseWindow();
    return nullptr;
  }
  SDL_ShowWindow(screen->window_);
  return screen;
}

bool GpuScreen::start(WindowRenderer renderer, bool vsync) {
  const Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (renderer == WindowRenderer::Auto ? SDL_RENDERER_ACCELERATED : 0);
  renderer_ = SDL_CreateRenderer(window_, -1, flags);
  if (!renderer_ || (renderer == WindowRenderer::Auto && drawsOnTheCpu(renderer_))) return false;
  setVsync(vsync);
  return true;
}

void GpuScreen::setVsync(bool on) { vsync_ = SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0 && on; }

void GpuScreen::flip() {
  using Clock = std::chrono::steady_clock;
  const auto before = Clock::now();
  SDL_RenderPresent(renderer_);
  const auto after = Clock::now();
  // A present that came back at once did not wait (no vertical sync here,
  // or a buffer was free); one that took longer ended at a refresh.
  constexpr auto kWaited = std::chrono::microseconds(500);
  if (vsync_ && after - before >= kWaited)
    lastVsyncWallNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(after.time_since_epoch()).count();
}

std::optional<int64_t> GpuScreen::timedRefreshPeriod() {
  if (!vsync_) return std::nullopt;
  // Black, as the window is before the show's first picture; a quarter of
  // a second at 60 Hz.
  constexpr int kTimedPresents = 17;
  std::vector<int64_t> returned;
  for (int i = 0; i < kTimedPresents; ++i) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    returned.push_back(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  }
  return refreshPeriodFromPresents(returned);
}

void GpuScreen::present(const RgbFrame& picture) {
  if (!picture_.fit(renderer_, picture.width, picture.height, SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest,
                    SDL_BLENDMODE_NONE))
    return;
  SDL_UpdateTexture(picture_.texture, nullptr, picture.pixels.data(), picture.width * 4);
  havePicture_ = true;
  if (draw(true)) flip();
}

bool GpuScreen::presentAgain() {
  if (!havePicture_ || !draw(false)) return false;
  flip();
  return true;
}

bool GpuScreen::repaintOverOldPicture() {
  if (!havePicture_ || !draw(true)) return false;
  flip();
  return true;
}

// The drawings on a clear texture of the view's size, blended over the
// picture; skipped while nothing shows.
void GpuScreen::paintDrawings() {
  const bool shown = hasOverlayLines() || (painter_ && drawingsShown_);
  if (!shown && !drawingsPainted_) return;
  drawingsPainted_ = shown;
  if (!shown) return;
  const int w = drawnView_.w, h = drawnView_.h;
  if (!drawings_.fit(renderer_, w, h, SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest, SDL_BLENDMODE_BLEND)) return;
  drawingPixels_.assign(static_cast<size_t>(w) * h, 0);
  paintOverlays(drawingPixels_.data(), w, w, h);
  SDL_UpdateTexture(drawings_.texture, nullptr, drawingPixels_.data(), w * 4);
}

// The panel, or the part the window shows, at the right. Its texture
// keeps it: only what was drawn again since goes up.
void GpuScreen::drawPanel(const Layout& layout) {
  if (!side_ || layout.part.width <= 0) return;
  const bool fresh = panel_.w != side_->width || panel_.h != side_->height;
  if (!panel_.fit(renderer_, side_->width, side_->height, SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest,
                  SDL_BLENDMODE_NONE))
    return;
  if (fresh || sideAllChanged_) {
    SDL_UpdateTexture(panel_.texture, nullptr, side_->pixels.data(), side_->width * 4);
  } else {
    for (const CanvasArea& a : sideChanged_) {
      const SDL_Rect area{a.x, a.y, a.w, a.h};
      SDL_UpdateTexture(panel_.texture, &area, side_->pixels.data() + static_cast<size_t>(a.y) * side_->width + a.x,
                        side_->width * 4);
    }
  }
  sidePanelHandedOn();
  const SDL_Rect place{layout.sideLeft, 0, layout.part.width, side_->height};
  const SDL_Rect part{layout.part.left, 0, layout.part.width, side_->height};
  SDL_RenderCopy(renderer_, panel_.texture, &part, &place);
}

bool GpuScreen::draw(bool paintAgain) {
  int w = 0, h = 0;
  if (!havePicture_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
  const Layout layout = layoutFor(w, h);
  const SDL_Rect& view = layout.view;
  // Whole multiples of the picture, nearest, at most the view; then
  // linear to the view, which blends only the seams between pixels.
  const int enlargedW = picture_.w * std::max(1, view.w / picture_.w);
  const int enlargedH = picture_.h * std::max(1, view.h / picture_.h);
  if (!enlarged_.fit(renderer_, enlargedW, enlargedH, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear,
                     SDL_BLENDMODE_NONE))
    return false;
  SDL_SetRenderTarget(renderer_, enlarged_.texture);
  SDL_RenderCopy(renderer_, picture_.texture, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, enlarged_.texture, nullptr, &view);
  const bool viewMoved = view.w != drawnView_.w || view.h != drawnView_.h;
  drawnView_ = view;
  sideLeft_ = layout.sideLeft;
  sidePart_ = layout.part;
  drawnOnce_ = true;
  if (paintAgain || viewMoved || paintDue_) paintDrawings();
  paintDue_ = false;
  if (drawingsPainted_) SDL_RenderCopy(renderer_, drawings_.texture, nullptr, &view);
  drawPanel(layout);
  return true;
}

RgbFrame GpuScreen::readBack() {
  RgbFrame out;
  int w = 0, h = 0;
  if (!draw(false) || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return out;
  out.resize(w, h);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), w * 4) != 0)
    out.resize(0, 0);
  return out;
}

}  // namespace vantrel
