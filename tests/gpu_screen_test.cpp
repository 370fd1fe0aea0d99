// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics card's path, drawn by SDL's software renderer and read back,
// against the CPU's sharp scaler: the same picture at three window sizes,
// with the window's own drawings and without. Pixels that lie inside one
// source pixel on both axes are equal; only those at a seam between two,
// where the two paths blend with their own rounding, may differ, by at
// most kSeamTolerance in each colour.
#include "host/sdl/gpu_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/picture/rgb_frame.h"
#include "host/picture/sharp_scaler.h"
#include "host/picture/study_panels.h"
#include "host/sdl/overlay_canvas.h"
#include "host/sdl/sdl_screen.h"
#include "host/sdl/side_panel.h"
#include "support/virtual_display.h"

namespace vantrel {
namespace {

constexpr int kSeamTolerance = 2;
constexpr int kCompactLeftOfTheStudyCanvas = kShowColumn * 8;

// A picture with a different colour in every pixel, so every seam blends
// two unlike colours.
RgbFrame speckled(int w, int h) {
  RgbFrame picture;
  picture.resize(w, h);
  uint32_t state = 2463534242u;
  for (uint32_t& pixel : picture.pixels) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    pixel = 0xFF000000u | (state & 0xFFFFFFu);
  }
  return picture;
}

// Whether output pixel i of `target` may sample two source pixels: its
// centre, in pixels of the whole-multiple enlargement, less half a pixel,
// and the pixel after it (each within a 256th, the CPU's step) fall in two
// source pixels.
bool atSeam(int i, int source, int target) {
  constexpr double kStep = 1.0 / 256;
  const int factor = std::max(1, target / source);
  const int enlarged = source * factor;
  const double position = (i + 0.5) * enlarged / target - 0.5;
  const int first = std::clamp(static_cast<int>(std::floor(position - kStep)), 0, enlarged - 1);
  const int second = std::clamp(static_cast<int>(std::floor(position + kStep)) + 1, 0, enlarged - 1);
  return first / factor != second / factor;
}

void drawSome(OverlayCanvas& canvas) {
  canvas.fill({0, canvas.height() - 44, canvas.width(), 44}, 0xFF101010u);
  canvas.fill({10, canvas.height() - 30, canvas.width() / 3, 12}, 0xFF5A78A8u);
  canvas.textBox(8, 8, {"order 12 row 34", "paused"});
}

struct Size {
  const char* name;
  int scale;
  bool fullscreen;
};

class GpuScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
};

TEST_F(GpuScreenTest, DrawsThePictureTheCpuScalerDraws) {
  const Size sizes[] = {{"320x240", 1, false}, {"640x480", 2, false}, {"the whole 1024x768 desktop", 1, true}};
  for (const bool drawings : {false, true}) {
    for (const Size& size : sizes) {
      SCOPED_TRACE(std::string(size.name) + (drawings ? ", with drawings" : ", picture alone"));
      std::unique_ptr<GpuScreen> screen = GpuScreen::open(false, size.scale, WindowRenderer::Card, false);
      ASSERT_TRUE(screen) << SDL_GetError();
      if (size.fullscreen) {
        screen->toggleFullscreen();
        SDL_PumpEvents();
      }
      if (drawings) screen->setPainter(drawSome);
      const RgbFrame picture = speckled(320, 200);
      screen->present(picture);
      const RgbFrame window = screen->readBack();
      const SDL_Rect view = screen->pictureView();
      ASSERT_GT(view.w, 0);
      ASSERT_EQ(view.w * 3, view.h * 4);
      if (size.fullscreen) {
        ASSERT_EQ(view.w, 1024);
      }

      std::vector<uint32_t> expected(static_cast<size_t>(view.w) * view.h);
      SharpScaler().scale(picture, view.w, view.h, expected.data(), view.w);
      if (drawings) {
        OverlayCanvas canvas(expected.data(), view.w, view.w, view.h);
        drawSome(canvas);
      }
      int seamsApart = 0, worst = 0;
      for (int y = 0; y < view.h; ++y) {
        for (int x = 0; x < view.w; ++x) {
          const uint32_t want = expected[static_cast<size_t>(y) * view.w + x];
          const uint32_t got = window.pixels[static_cast<size_t>(y + view.y) * window.width + x + view.x];
          if (got == want) continue;
          const bool seam = atSeam(x, picture.width, view.w) || atSeam(y, picture.height, view.h);
          ASSERT_TRUE(seam) << "at " << x << "," << y << std::hex << ": 0x" << got << ", want 0x" << want;
          for (const int shift : {0, 8, 16}) {
            const int d = std::abs(static_cast<int>((got >> shift) & 255) - static_cast<int>((want >> shift) & 255));
            worst = std::max(worst, d);
            ASSERT_LE(d, kSeamTolerance) << "at " << x << "," << y << std::hex << ": 0x" << got << ", want 0x" << want;
          }
          ++seamsApart;
        }
      }
      // Outside the view, black.
      for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
          if (x >= view.x && x < view.x + view.w && y >= view.y && y < view.y + view.h) continue;
          ASSERT_EQ(window.pixels[static_cast<size_t>(y) * window.width + x] & 0xFFFFFFu, 0u) << x << "," << y;
        }
      }
      RecordProperty(std::string(size.name) + (drawings ? " drawn" : ""),
                     std::to_string(seamsApart) + " seam pixels apart, by up to " + std::to_string(worst));
    }
  }
}

// The text screen is 720x400: the texture follows the picture's size.
TEST_F(GpuScreenTest, FollowsThePictureFromGraphicsToTheTextScreen) {
  std::unique_ptr<GpuScreen> screen = GpuScreen::open(false, 3, WindowRenderer::Card, false);
  ASSERT_TRUE(screen) << SDL_GetError();
  screen->present(speckled(320, 200));
  const RgbFrame text = speckled(720, 400);
  screen->present(text);
  const RgbFrame window = screen->readBack();
  const SDL_Rect view = screen->pictureView();
  std::vector<uint32_t> expected(static_cast<size_t>(view.w) * view.h);
  SharpScaler().scale(text, view.w, view.h, expected.data(), view.w);
  for (int y = 0; y < view.h; ++y) {
    for (int x = 0; x < view.w; ++x) {
      if (atSeam(x, text.width, view.w) || atSeam(y, text.height, view.h)) continue;
      ASSERT_EQ(window.pixels[static_cast<size_t>(y + view.y) * window.width + x + view.x],
                expected[static_cast<size_t>(y) * view.w + x])
          << x << "," << y;
    }
  }
}

// Drawings that went away are gone from the next present, whichever it
// is, as the CPU path draws the picture again under them.
TEST_F(GpuScreenTest, DrawingsThatWentAwayAreGoneFromTheNextPresent) {
  std::unique_ptr<GpuScreen> screen = GpuScreen::open(false, 1, WindowRenderer::Card, false);
  ASSERT_TRUE(screen) << SDL_GetError();
  screen->setPainter(drawSome);
  const RgbFrame picture = speckled(320, 200);
  screen->present(picture);
  const RgbFrame drawn = screen->readBack();
  screen->setDrawingsShown(false);
  screen->redrawAll();
  ASSERT_TRUE(screen->presentAgain());
  const RgbFrame window = screen->readBack();
  const SDL_Rect view = screen->pictureView();
  std::vector<uint32_t> expected(static_cast<size_t>(view.w) * view.h);
  SharpScaler().scale(picture, view.w, view.h, expected.data(), view.w);
  // The text box's corner: drawn first, the picture's own pixel after.
  const size_t corner = static_cast<size_t>(view.y + 9) * window.width + view.x + 9;
  EXPECT_EQ(drawn.pixels[corner], kOverlayPaper);
  EXPECT_EQ(window.pixels[corner], expected[static_cast<size_t>(9) * view.w + 9]);
}

// A window too narrow for the whole panel beside a picture half its width
// shows the panel's part from its compact left on, as the CPU's path
// does, and a point there is a point of that part.
TEST_F(GpuScreenTest, ShowsThePanelsCompactPartInANarrowWindow) {
  std::unique_ptr<GpuScreen> screen = GpuScreen::open(false, 1, WindowRenderer::Card, false);
  ASSERT_TRUE(screen) << SDL_GetError();
  constexpr int kCompactLeft = 400;
  const RgbFrame panel = speckled(600, 200);
  screen->setSidePanel(&panel, kCompactLeft);
  screen->present(speckled(320, 200));
  const RgbFrame window = screen->readBack();
  ASSERT_GT(window.width, 0);
  const PanelPart part = panelPartFor(window.width, panel.width, kCompactLeft);
  ASSERT_EQ(part.left, kCompactLeft) << "a window " << window.width << " wide";
  EXPECT_TRUE(screen->sidePanelFits());
  const int left = window.width - part.width;
  int wrong = 0;
  for (int y = 0; y < std::min(panel.height, window.height); ++y)
    for (int x = 0; x < part.width; ++x)
      wrong += window.pixels[static_cast<size_t>(y) * window.width + left + x] !=
               panel.pixels[static_cast<size_t>(y) * panel.width + part.left + x];
  EXPECT_EQ(wrong, 0);
  const std::optional<CanvasPoint> point = screen->sidePanelPointAt(left + 5, 7);
  ASSERT_TRUE(point);
  EXPECT_EQ(point->x, kCompactLeft + 5);
  EXPECT_EQ(point->y, 7);
  EXPECT_FALSE(screen->sidePanelPointAt(left - 1, 7));
  EXPECT_LE(screen->pictureView().x + screen->pictureView().w, left);
}

// A panel drawn again in some areas only: the next present hands those on
// (the rest stays as the present before left it), and the window shows the
// whole panel as it is now, on both paths, beside a picture drawn again
// or beside a still one handed over again.
TEST_F(GpuScreenTest, BothPathsShowThePanelAsItIsAfterSomeOfItWasDrawnAgain) {
  constexpr int kWidth = 2 * kStudyCanvasWidth + 40, kHeight = kStudyCanvasHeight;
  const RgbFrame picture = speckled(320, 200);
  const std::array<uint8_t, 200> noRowChanged{};
  RgbFrame panel = speckled(kStudyCanvasWidth, kStudyCanvasHeight);
  const CanvasArea changed[] = {
      studyPartAreas(StudyPart::PhaseNote)[0], studyPartAreas(StudyPart::SongLevels)[1], {1000, 600, 168, 40}};
  // What the window shows right of the picture, against the panel.
  const auto panelPixelsWrong = [&](const uint32_t* window, int pitchWords, int windowWidth) {
    const int left = windowWidth - panel.width;
    int wrong = 0;
    for (int y = 0; y < panel.height; ++y)
      for (int x = 0; x < panel.width; ++x)
        wrong += (window[static_cast<size_t>(y) * pitchWords + left + x] & 0xFFFFFFu) !=
                 (panel.pixels[static_cast<size_t>(y) * panel.width + x] & 0xFFFFFFu);
    return wrong;
  };
  const auto drawAgain = [&](uint32_t colour) {
    for (const CanvasArea& a : changed)
      for (int y = a.y; y < a.y + a.h; ++y)
        std::fill_n(panel.pixels.begin() + static_cast<ptrdiff_t>(y) * panel.width + a.x, a.w, colour);
  };
  {
    SCOPED_TRACE("the CPU's path");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("panel", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    SdlScreen cpu(window);
    // Showing a panel fits the window to the desktop: widened again past it.
    cpu.setSidePanel(&panel, kCompactLeftOfTheStudyCanvas);
    SDL_SetWindowSize(window, kWidth, kHeight);
    cpu.present(picture);
    drawAgain(0xFF123456u);
    cpu.sidePanelChanged(changed);
    cpu.presentChangedRows(picture, noRowChanged);
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_TRUE(surface);
    ASSERT_EQ(surface->format->BytesPerPixel, 4);
    ASSERT_EQ(surface->w, kWidth);
    EXPECT_EQ(panelPixelsWrong(static_cast<const uint32_t*>(surface->pixels), surface->pitch / 4, surface->w), 0);
    // Beside a still picture, handed over again as it was.
    drawAgain(0xFF0000FFu);
    cpu.sidePanelChanged(changed);
    ASSERT_TRUE(cpu.presentAgain());
    EXPECT_EQ(panelPixelsWrong(static_cast<const uint32_t*>(surface->pixels), surface->pitch / 4, surface->w), 0)
        << "beside a still picture";
  }
  {
    SCOPED_TRACE("the card's path");
    std::unique_ptr<GpuScreen> card = GpuScreen::open(false, 1, WindowRenderer::Card, false);
    ASSERT_TRUE(card) << SDL_GetError();
    SDL_Window* window = SDL_GetWindowFromID(1);
    for (Uint32 id = 1; id < 16 && !(window && SDL_GetRenderer(window)); ++id) window = SDL_GetWindowFromID(id);
    ASSERT_TRUE(window);
    card->setSidePanel(&panel, kCompactLeftOfTheStudyCanvas);
    SDL_SetWindowSize(window, kWidth, kHeight);
    card->present(picture);
    drawAgain(0xFF654321u);
    card->sidePanelChanged(changed);
    card->present(picture);
    const RgbFrame shown = card->readBack();
    ASSERT_EQ(shown.width, kWidth);
    EXPECT_EQ(panelPixelsWrong(shown.pixels.data(), shown.width, shown.width), 0);
    drawAgain(0xFF00FF00u);
    card->sidePanelChanged(changed);
    ASSERT_TRUE(card->presentAgain());
    const RgbFrame again = card->readBack();
    EXPECT_EQ(panelPixelsWrong(again.pixels.data(), again.width, again.width), 0) << "beside a still picture";
  }
}

// Xvfb's OpenGL is a software rasteriser: auto leaves the window to the
// CPU's scaler, which costs less there, on the same window; asked for,
// SDL's renderer is used.
class GpuScreenOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing::VirtualDisplay::renderersKeptToSoftware()) GTEST_SKIP() << "SDL's renderers are not to be tried here";
    ASSERT_TRUE(display_.display()) << "Xvfb did not start";
    setenv("DISPLAY", display_.display()->c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // Whatever renderer the cases before asked for.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  }
  testing::VirtualDisplay display_;
};

TEST_F(GpuScreenOnXvfb, AutoLeavesItsWindowToTheCpusPath) {
  SDL_Window* givenUp = nullptr;
  EXPECT_FALSE(GpuScreen::open(false, 1, WindowRenderer::Software, false, &givenUp));
  EXPECT_FALSE(givenUp);
  EXPECT_FALSE(GpuScreen::open(false, 1, WindowRenderer::Auto, false, &givenUp));
  ASSERT_TRUE(givenUp);
  SdlScreen cpu(givenUp);
  cpu.present(speckled(320, 200));
  EXPECT_EQ(cpu.pictureView().w, 320);
  EXPECT_EQ(cpu.sync(), ScreenSync::None);
}

TEST_F(GpuScreenOnXvfb, TheCardsPathIsTakenWhenAskedFor) {
  std::unique_ptr<GpuScreen> asked = GpuScreen::open(false, 1, WindowRenderer::Card, false);
  ASSERT_TRUE(asked) << SDL_GetError();
  asked->present(speckled(320, 200));
  EXPECT_EQ(asked->pictureView().w, 320);
}

}  // namespace
}  // namespace vantrel
