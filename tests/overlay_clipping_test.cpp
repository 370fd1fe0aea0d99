// SPDX-License-Identifier: GPL-2.0-or-later
// The window's own drawings at every size a picture area can have, from
// 1x1 and widths below one glyph up, with the longest texts they show:
// nothing is written outside the canvas, a glyph shows whole or not at
// all, and what does not fit is left out or replaced by what does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/picture/study_panels.h"
#include "host/sdl/overlay_canvas.h"
#include "host/sdl/window_overlays.h"
#include "program/help_text.h"

namespace vantrel {
namespace {

constexpr uint32_t kUntouched = 0x12345678u;
constexpr int64_t kSecond = 1'000'000'000;

// A canvas inside a larger buffer, with a margin of untouched pixels all
// round it that no drawing may reach.
class GuardedCanvas {
 public:
  static constexpr int kGuard = 48;

  GuardedCanvas(int width, int height)
      : width_(width),
        height_(height),
        pitch_(width + 2 * kGuard),
        pixels_(static_cast<size_t>(pitch_) * static_cast<size_t>(height + 2 * kGuard), kUntouched),
        canvas_(pixels_.data() + static_cast<ptrdiff_t>(kGuard) * pitch_ + kGuard, pitch_, width, height) {}

  OverlayCanvas& canvas() { return canvas_; }
  uint32_t at(int x, int y) const {
    return pixels_[static_cast<size_t>(y + kGuard) * static_cast<size_t>(pitch_) + static_cast<size_t>(x + kGuard)];
  }
  // Pixels outside the canvas that a drawing changed.
  int touchedOutside() const {
    int touched = 0;
    for (int y = -kGuard; y < height_ + kGuard; ++y) {
      const bool besideCanvas = y >= 0 && y < height_;
      for (int x = -kGuard; x < width_ + kGuard; ++x) {
        if (besideCanvas && x == 0) x = width_;  // the canvas's own row
        touched += at(x, y) != kUntouched;
      }
    }
    return touched;
  }
  int touchedInside() const {
    int touched = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) touched += at(x, y) != kUntouched;
    return touched;
  }

 private:
  int width_, height_, pitch_;
  std::vector<uint32_t> pixels_;
  OverlayCanvas canvas_;
};

// The longest the timeline shows: every phase of five scenes with
// three-digit orders, and a song of over an hour.
Timeline longestTimeline() {
  Timeline t;
  t.songLengthNs = 3'599 * kSecond;
  t.nowSongNs = 1'800 * kSecond;
  for (int scene = 1; scene <= 5; ++scene)
    for (int phase = 1; phase <= 12; ++phase)
      t.phases.push_back({scene, phase, 200u + static_cast<unsigned>(phase), 63,
                          static_cast<int64_t>((scene - 1) * 12 + phase - 1) * 59 * kSecond});
  return t;
}

struct Size {
  int width, height;
};

// Picture areas of the window: the smallest a study view leaves beside its
// panel, widths and heights below one glyph or one line, the smallest
// window, sizes where the key list or the note just fits or does not, and
// a large one with doubled dots.
constexpr Size kSizes[] = {{1, 1},     {1, 300},   {300, 1},   {7, 15},    {8, 16},     {9, 17},     {39, 44},
                           {100, 44},  {100, 60},  {200, 150}, {320, 200}, {320, 240},  {480, 360},  {600, 450},
                           {631, 473}, {632, 474}, {640, 480}, {700, 525}, {1024, 799}, {1066, 800}, {1600, 1200}};

TEST(OverlayClipping, EveryDrawingStaysInsideCanvasesOfEverySize) {
  const Timeline timeline = longestTimeline();
  // The longest note: a screenshot that failed with a long reason.
  const std::string longestNote = "no screenshot: " + std::string(200, 'x');
  // The position display's lines are drawn in the same box.
  const std::vector<std::string> positionLines = {std::string(120, '8'), "retrace 99999999  order 255:63", ""};
  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    // The pointer over every phase's place, and at the picture's corners.
    std::vector<int> pointerXs = {0, size.width - 1, size.width / 2};
    const TimelineOverlay geometry(size.width, size.height);
    for (const TimelinePhase& phase : timeline.phases)
      pointerXs.push_back(geometry.xOf(phase.songNs, timeline.songLengthNs));
    for (const std::string& note : {std::string("muted (volume 100%)"), longestNote}) {
      for (const int pointerX : pointerXs) {
        WindowOverlays overlays(keyHelpLines(KeyHost::Window), 0);
        overlays.setTimeline([&timeline]() -> const Timeline& { return timeline; });
        overlays.pointerMoved(pointerX, size.height - 1, 0);
        overlays.note(note, 0, kSecond);
        overlays.showKeyList();
        overlays.update({0, true, true, true, size.width, size.height});
        GuardedCanvas guarded(size.width, size.height);
        overlays.paint(guarded.canvas());
        guarded.canvas().textBox(0, 0, positionLines);
        ASSERT_EQ(guarded.touchedOutside(), 0) << "note of " << note.size() << ", pointer at " << pointerX;
      }
    }
  }
}

// A glyph that reaches past the canvas's edge is left out whole; the rest
// of the text shows.
TEST(OverlayClipping, AGlyphShowsWholeOrNotAtAll) {
  struct Case {
    const char* name;
    int width, height, x, y;
    int glyphsShown;  // of "MMMM", whose every glyph has dots in all its columns
  };
  const Case cases[] = {
      {"all inside", 40, 16, 4, 0, 4},
      {"last one cut by the right edge", 30, 16, 0, 0, 3},
      {"first one cut by the left edge", 40, 16, -1, 0, 3},
      {"cut by the bottom", 40, 15, 0, 0, 0},
      {"cut by the top", 40, 20, 0, -1, 0},
      {"narrower than a glyph", 7, 16, 0, 0, 0},
      {"wholly off to the right", 40, 16, 40, 0, 0},
      {"wholly off above", 40, 16, 0, -16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardedCanvas guarded(c.width, c.height);
    guarded.canvas().text(c.x, c.y, "MMMM", kOverlayInk);
    EXPECT_EQ(guarded.touchedOutside(), 0);
    // Each glyph column of 8 dots has ink in it or none at all.
    int shown = 0;
    for (int glyph = 0; glyph < 4; ++glyph) {
      int inked = 0;
      for (int dx = 0; dx < 8; ++dx) {
        const int x = c.x + glyph * 8 + dx;
        if (x < 0 || x >= c.width) continue;
        for (int y = 0; y < c.height; ++y) inked += guarded.at(x, y) == kOverlayInk;
      }
      if (inked > 0) ++shown;
    }
    EXPECT_EQ(shown, c.glyphsShown);
  }
}

TEST(OverlayClipping, FillOfARectangleOffTheCanvasDrawsNothing) {
  const OverlayRect off[] = {{40, 0, 8, 8},
                             {-9, 0, 8, 8},
                             {0, 30, 8, 8},
                             {0, -8, 8, 8},
                             {10, 10, -5, 5},
                             {10, 10, 5, 0},
                             {2'147'483'000, 0, 1'000, 4},
                             {-2'147'483'000, 0, 1'000, 4}};
  for (const OverlayRect& rect : off) {
    GuardedCanvas guarded(40, 30);
    guarded.canvas().fill(rect, kOverlayInk);
    EXPECT_EQ(guarded.touchedOutside() + guarded.touchedInside(), 0) << rect.x << "," << rect.y;
  }
  GuardedCanvas guarded(40, 30);
  guarded.canvas().fill({-10, -10, 20, 20}, kOverlayInk);
  EXPECT_EQ(guarded.touchedOutside(), 0);
  EXPECT_EQ(guarded.touchedInside(), 10 * 10);
}

// The key list where it fits whole, else two lines that say where to read
// it, else nothing; a note or a phase's label that does not fit is left out.
TEST(OverlayClipping, WhatDoesNotFitIsLeftOutOrReplaced) {
  const std::vector<std::string> keys = keyHelpLines(KeyHost::Window);
  struct Case {
    Size size;
    size_t keyLines;  // 0: nothing
  };
  const Case cases[] = {{{1600, 1200}, keys.size()},
                        {{640, 480}, keys.size()},
                        {{600, 450}, 2},
                        {{320, 240}, 2},
                        {{200, 150}, 0},
                        {{1, 1}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width) + "x" + std::to_string(c.size.height));
    WindowOverlays overlays(keys, 0);
    GuardedCanvas guarded(c.size.width, c.size.height);
    const std::vector<std::string>& shown = overlays.keyListFor(guarded.canvas());
    EXPECT_EQ(shown.size(), c.keyLines);
    if (c.keyLines == 2) {
      EXPECT_EQ(shown.back(), "vantrel --help lists the keys");
    }
    overlays.showKeyList();
    overlays.update({0, true, false, false, c.size.width, c.size.height});
    overlays.paint(guarded.canvas());
    EXPECT_EQ(guarded.touchedInside() > 0, c.keyLines > 0);
  }

  // The note in the top right corner: drawn where it fits, else not at all.
  for (const int width : {400, 100}) {
    WindowOverlays overlays({}, 0);
    overlays.note("muted (volume 100%)", 0, kSecond);
    overlays.update({0, true, false, false, width, 300});
    GuardedCanvas guarded(width, 300);
    overlays.paint(guarded.canvas());
    EXPECT_EQ(guarded.touchedInside() > 0, width == 400) << width;
    EXPECT_EQ(guarded.touchedOutside(), 0);
  }

  // A timeline shorter than its band is neither shown nor clicked.
  const Timeline timeline = longestTimeline();
  for (const int height : {44, 43}) {
    WindowOverlays overlays({}, 0);
    overlays.setTimeline([&timeline]() -> const Timeline& { return timeline; });
    overlays.pointerMoved(200, height - 1, 0);
    EXPECT_EQ(overlays.update({0, true, true, true, 400, height}).shown, height == 44) << height;
    EXPECT_EQ(overlays.seekClicked(200, height - 1, 0).has_value(), height == 44) << height;
  }
}

// The scenes' labels on a narrow timeline: each stays inside its own
// segment or is left out, so that no two run together ("1" and "2" read
// as "12").
TEST(OverlayClipping, SceneLabelsNeverRunIntoTheNextScene) {
  const Timeline timeline = longestTimeline();
  for (const int width : {40, 60, 90, 132, 200}) {
    SCOPED_TRACE(width);
    const TimelineOverlay geometry(width, 100);
    GuardedCanvas guarded(width, 100);
    geometry.paint(guarded.canvas(), timeline, std::nullopt);
    const int top = geometry.band().y + 4;
    // The song time of the whole stands at the band's right, over the
    // last scenes where it is shown.
    const OverlayRect band = geometry.band();
    const int clockLeft = band.x + band.w - guarded.canvas().textWidth(TimelineOverlay::songTimeText(timeline)) - 4;
    for (size_t i = 1; i < timeline.phases.size(); ++i) {
      if (timeline.phases[i].scene == timeline.phases[i - 1].scene) continue;
      // A scene's own label begins two dots into its segment.
      const int x0 = geometry.xOf(timeline.phases[i].songNs, timeline.songLengthNs);
      if (x0 + 2 > clockLeft && clockLeft >= band.x) continue;
      for (int x = x0; x < x0 + 2; ++x)
        for (int y = top; y < top + 15; ++y)
          EXPECT_NE(guarded.at(x, y), kOverlayInk) << "scene " << timeline.phases[i].scene;
    }
  }
}

// The study view's canvas, filled with more than it has room for: every
// line and column past its edge is left out (under the sanitizers, a
// write past the canvas ends the test).
TEST(OverlayClipping, StudyPanelsWithMoreThanTheyHoldStayOnTheirCanvas) {
  StudySnapshot s;
  s.songKnown = true;
  s.channels = 32;
  s.orderPatterns.assign(256, 255);
  s.order = 255;
  s.row = 63;
  s.pattern = 255;
  s.levels.assign(32, 64);
  for (int row = 0; row < 64; ++row) s.rows.push_back({row, std::vector<std::string>(32, std::string(40, 'C'))});
  s.scene = 5;
  for (int i = 0; i < 40; ++i) s.phases.push_back({std::string(30, '5'), std::string(80, 'd'), std::string(80, 'e')});
  s.currentPhase = 39;
  s.phaseNote = std::string(300, 'n');
  s.terms.assign(40, std::string(300, 't'));
  const std::vector<uint8_t> indices(kGraphicsBytes, 255);
  const std::vector<DacEntry> dac(256, DacEntry{63, 63, 63});
  const Frame picture = graphicsFrame(indices, dac);
  const StudyPointer pointers[] = {
      {},
      {CanvasPoint{kStudyCanvasWidth - 1, kStudyCanvasHeight - 1},
       CanvasPoint{kGraphicsWidth - 1, kGraphicsHeight - 1}},
      {CanvasPoint{swatchArea(255).x, swatchArea(255).y}, CanvasPoint{0, 0}},
  };
  for (const StudyPointer& pointer : pointers) {
    RgbFrame canvas;
    drawStudyPanels(s, picture, pointer, canvas);
    EXPECT_EQ(canvas.width, kStudyCanvasWidth);
    EXPECT_EQ(canvas.pixels.size(), static_cast<size_t>(kStudyCanvasWidth) * kStudyCanvasHeight);
  }
}

}  // namespace
}  // namespace vantrel
