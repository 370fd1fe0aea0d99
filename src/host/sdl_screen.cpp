/*
 * Owns the SDL window and draws each picture into it. The constructor acquires the video
 * subsystem, the window and the renderer in that order, and the destructor releases them in
 * reverse. present() uploads the picture into a streaming texture, then copies it to the 4:3 area
 * directly or by way of an intermediate texture. Both textures are made when first needed and kept
 * until their size changes.
 */
#include "host/sdl_screen.h"

#include <algorithm>
#include <string>

#include "host/program_end.h"

namespace vantrel {
namespace {

constexpr int kAspectWidth = 320, kAspectHeight = 240;  // 4:3 in units of the 320x200 mode's width
constexpr int kSmallestAutoScale = 2;

[[noreturn]] void cannotOpen() {
  // main prefixes the program's name.
  throw ProgramEnd{1, std::string("cannot open a window (") + SDL_GetError() + "); try --headless"};
}

// A positive request is taken as it is. Otherwise the tighter side decides: 1920x1040 usable gives
// min(6, 4) = 4. The result is at least 2, even on a smaller desktop.
int windowScale(int requested) {
  if (requested > 0) return requested;
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) return kSmallestAutoScale;
  return std::max(kSmallestAutoScale, std::min(desktop.w / kAspectWidth, desktop.h / kAspectHeight));
}

}  // namespace

SdlScreen::SdlScreen(bool fullscreen, int scale) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) cannotOpen();
  const int n = windowScale(scale);
  Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("Vantrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, n * kAspectWidth,
                             n * kAspectHeight, flags);
  if (!window_) {
    // A constructor that throws does not get its destructor run, so each failure path releases
    // what was acquired before it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    cannotOpen();
  }
  // The show keeps its own 70 Hz clock: a present must never wait for the
  // display's refresh.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  // Falls back to a renderer of any kind; targets_ below records what it can do.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    cannotOpen();
  }
  SDL_RendererInfo info;
  targets_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
  SDL_SetWindowMinimumSize(window_, kAspectWidth, kAspectHeight);
}

SdlScreen::~SdlScreen() {
  // Textures belong to the renderer, and the renderer to the window, so they go in this order.
  if (scaled_) SDL_DestroyTexture(scaled_);
  if (source_) SDL_DestroyTexture(source_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Rect SdlScreen::viewport() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // The largest 4:3 area, centred.
  const int width = std::min(w, h * 4 / 3), height = std::min(h, w * 3 / 4);
  return SDL_Rect{(w - width) / 2, (h - height) / 2, std::max(width, 1), std::max(height, 1)};
}

SDL_Texture* SdlScreen::sourceTexture(int width, int height) {
  // A failed creation leaves source_ null, so the next call tries again even at the same size.
  if (source_ && width == sourceWidth_ && height == sourceHeight_) return source_;
  if (source_) SDL_DestroyTexture(source_);
  source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (source_) SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
  sourceWidth_ = width;
  sourceHeight_ = height;
  return source_;
}

SDL_Texture* SdlScreen::scaledTexture(int width, int height) {
  if (scaled_ && width == scaledWidth_ && height == scaledHeight_) return scaled_;
  if (scaled_) SDL_DestroyTexture(scaled_);
  scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (scaled_) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
  scaledWidth_ = width;
  scaledHeight_ = height;
  return scaled_;
}

void SdlScreen::present(const RgbFrame& picture) {
  SDL_Texture* source = sourceTexture(picture.width, picture.height);
  if (!source) return;
  // The pitch is four bytes per pixel with no padding between rows.
  SDL_UpdateTexture(source, nullptr, picture.pixels.data(), picture.width * 4);
  const SDL_Rect view = viewport();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // Each axis is tested by itself: 320x200 fits 1600x1200 exactly as 5 by 6. In 1280x960 the
  // height does not divide, so the picture is first enlarged to 1280x800 and then stretched.
  const bool exactMultiple = view.w % picture.width == 0 && view.h % picture.height == 0;
  SDL_Texture* scaled = nullptr;
  if (targets_ && !exactMultiple)
    scaled = scaledTexture(std::max(1, view.w / picture.width) * picture.width,
                           std::max(1, view.h / picture.height) * picture.height);
  // Without a usable target the picture is copied straight to the window, still unsmoothed.
  if (scaled && SDL_SetRenderTarget(renderer_, scaled) == 0) {
    SDL_RenderCopy(renderer_, source, nullptr, nullptr);
    // The window must be the target again before the second copy, or the texture would be drawn
    // onto itself.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, scaled, nullptr, &view);
  } else {
    SDL_RenderCopy(renderer_, source, nullptr, &view);
  }
  SDL_RenderPresent(renderer_);
}

void SdlScreen::toggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace vantrel
