// SPDX-License-Identifier: GPL-2.0-or-later
// The page's study view as the web host drives it, with the page played by
// this test through the bridge's two calls: closed, nothing is filled or
// drawn; open, the panels are handed once for what they show and again
// only when that changes (the song, the palette, the pointer, a new
// opening), as RGBA bytes of what the shared panel code draws.
#include "host/web/web_study_view.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/web/page_bridge.h"

namespace vantrel {
namespace {

using page_bridge::PageStudyRequest;
using page_bridge::StudyLines;

// The page, as the bridge sees it.
PageStudyRequest pageAsks;
struct Handed {
  std::vector<uint32_t> rgba;
  int width = 0, height = 0;
  int64_t retrace = 0;
  int opened = 0;
  StudyLines changed;
};
std::vector<Handed> handed;

}  // namespace

namespace page_bridge {

PageStudyRequest pageStudyRequest() { return pageAsks; }

void handStudyPanels(const uint32_t* rgba, int width, int height, int64_t retrace, int opened, StudyLines changed) {
  handed.push_back({{rgba, rgba + static_cast<size_t>(width) * height}, width, height, retrace, opened, changed});
}

}  // namespace page_bridge

namespace {

// The first to the last text line where two canvases differ, by this
// test's own count.
StudyLines linesDiffering(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  StudyLines lines{kStudyLines, 0};
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    const int line = static_cast<int>(i / kStudyCanvasWidth / 16);
    lines = {std::min(lines.first, line), std::max(lines.end, line + 1)};
  }
  return lines;
}

class WebStudyViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pageAsks = {};
    handed.clear();
    dac_.fill({0, 0, 0});
    dac_[7] = {63, 21, 0};
    indices_.fill(0);
    indices_[static_cast<size_t>(5 * kGraphicsWidth + 9)] = 7;
    view_.setSource([this](StudySnapshot& s) {
      ++fills_;
      s = song_;
    });
    song_.songKnown = true;
    song_.orderPatterns = {0, 1};
    song_.channels = 1;
    song_.scene = 2;
  }
  Frame picture() const { return graphicsFrame(indices_, dac_); }
  void present(int64_t retrace) { view_.present(picture(), retrace); }

  WebStudyView view_;
  StudySnapshot song_;
  std::array<DacEntry, 256> dac_;
  std::array<uint8_t, kGraphicsBytes> indices_;
  int fills_ = 0;
};

TEST_F(WebStudyViewTest, ClosedItFillsAndHandsNothing) {
  for (int64_t retrace = 0; retrace < 5; ++retrace) present(retrace);
  EXPECT_EQ(fills_, 0);
  EXPECT_TRUE(handed.empty());
}

// A sequence of retraces, each with what the page or the show changed
// before it, and whether new panels are handed for it.
struct Step {
  const char* change;
  bool handed;
  bool wholeCanvas;  // all its lines, as after an opening
};

TEST_F(WebStudyViewTest, OpenItHandsThePanelsWhenWhatTheyShowChanges) {
  pageAsks.shown = true;
  pageAsks.opened = 1;
  const Step kSteps[] = {
      {"nothing: the first picture since the view opened", true, true},
      {"nothing", false, false},
      {"the song's row", true, false},
      {"nothing", false, false},
      {"a DAC entry", true, false},
      {"the pointer onto the picture's pixel (9, 5)", true, false},
      {"the picture under the pointer", true, false},
      {"nothing", false, false},
      {"a new opening", true, true},
      {"a closing", false, false},
      {"the same opening again, after a closing", true, true},
  };
  int64_t retrace = 100;
  for (const Step& step : kSteps) {
    const std::string_view change = step.change;
    if (change == "the song's row") song_.row += 1;
    if (change == "a DAC entry") dac_[200] = {1, 2, 3};
    if (change == "the pointer onto the picture's pixel (9, 5)") pageAsks.pointer.onPicture = CanvasPoint{9, 5};
    if (change == "the picture under the pointer") indices_[static_cast<size_t>(5 * kGraphicsWidth + 9)] = 200;
    if (change == "a new opening") pageAsks.opened = 2;
    pageAsks.shown = change != "a closing";
    const size_t before = handed.size();
    present(++retrace);
    EXPECT_EQ(handed.size() - before, step.handed ? 1u : 0u) << "retrace " << retrace << ", changed: " << change;
    if (!step.handed || handed.size() == before) continue;
    const Handed& now = handed.back();
    EXPECT_EQ(now.retrace, retrace) << change;
    EXPECT_EQ(now.opened, pageAsks.opened) << change;
    // The page redraws the lines named: those that differ from the panels
    // handed before, or all after an opening, whose canvas starts blank.
    const StudyLines want = step.wholeCanvas || before == 0 ? StudyLines{0, kStudyLines}
                                                            : linesDiffering(now.rgba, handed[before - 1].rgba);
    EXPECT_EQ(now.changed, want) << change << ": lines " << now.changed.first << " to " << now.changed.end << ", want "
                                 << want.first << " to " << want.end;
    if (!step.wholeCanvas) {
      EXPECT_LT(now.changed.end - now.changed.first, kStudyLines) << change << " redraws every line";
    }
  }
}

TEST_F(WebStudyViewTest, ThePanelsHandedAreTheSharedPanelsAsCanvasBytes) {
  pageAsks.shown = true;
  pageAsks.pointer.onPicture = CanvasPoint{9, 5};
  present(42);
  ASSERT_EQ(handed.size(), 1u);
  RgbFrame drawn;
  drawStudyPanels(song_, picture(), pageAsks.pointer, drawn);
  ASSERT_EQ(handed[0].width, kStudyCanvasWidth);
  ASSERT_EQ(handed[0].height, kStudyCanvasHeight);
  ASSERT_EQ(handed[0].rgba.size(), drawn.pixels.size());
  size_t differing = 0;
  for (size_t i = 0; i < drawn.pixels.size(); ++i) {
    const uint32_t p = drawn.pixels[i];
    // R, G, B, A in memory order: a little-endian word 0xAABBGGRR.
    const uint32_t rgba = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    differing += handed[0].rgba[i] != rgba;
  }
  EXPECT_EQ(differing, 0u);
  // The page's pointer reached the panels: they name the pixel.
  RgbFrame withoutPointer;
  drawStudyPanels(song_, picture(), {}, withoutPointer);
  EXPECT_NE(drawn.pixels, withoutPointer.pixels) << "the pointer on the picture names nothing";
}

}  // namespace
}  // namespace vantrel
