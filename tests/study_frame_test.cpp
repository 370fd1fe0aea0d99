// SPDX-License-Identifier: GPL-2.0-or-later
// The frame of a capture with the study view: where each recording size
// puts the picture and the panels, and the frame painted from a picture
// and a snapshot of the test's own, the canvas at twice its size.
#include "host/picture/study_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/capture/study_frame_size.h"
#include "host/picture/screen_renderer.h"
#include "host/picture/sharp_scaler.h"
#include "host/picture/study_panels.h"
#include "support/case_names.h"

namespace vantrel {
namespace {

using testing::PrintTo;

struct SizeCase {
  const char* name;
  RecordSize size;
  int width, height;  // of the whole frame
  int panelScale;
};

const SizeCase kSizes[] = {
    {"1920x1080", RecordSize::StudyHd, 1920, 1080, 1},    {"3840x2160", RecordSize::StudyUhd, 3840, 2160, 2},
    {"1080p", RecordSize::Hd, 1440 + 1168, 1080, 1},      {"1600x1200", RecordSize::Standard, 1600 + 1168, 1200, 1},
    {"2160p", RecordSize::Uhd, 2880 + 2 * 1168, 2160, 2},
};

bool inside(const FrameArea& a, const StudyFrameLayout& l) {
  return a.x >= 0 && a.y >= 0 && a.x + a.width <= l.width && a.y + a.height <= l.height;
}

class EveryStudySize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(EveryStudySize, HoldsA43PictureAndWholeScaledLegiblePanelsOnEvenEdges) {
  const SizeCase& c = GetParam();
  const std::optional<StudyFrameLayout> layout = studyLayoutOf(c.size);
  ASSERT_TRUE(layout);
  const StudyFrameLayout& l = *layout;
  EXPECT_EQ(l.width, c.width);
  EXPECT_EQ(l.height, c.height);
  EXPECT_EQ(l.panelScale, c.panelScale);
  EXPECT_EQ(l.panels.width, kStudyCanvasWidth * l.panelScale);
  EXPECT_EQ(l.panels.height, kStudyCanvasHeight * l.panelScale);
  // At least 16 rows to a line of text for every 1080 rows of a frame of
  // 1080 or 2160.
  if (l.height % 1080 == 0) {
    EXPECT_GE(16 * l.panelScale * 1080, 16 * l.height);
  }
  EXPECT_TRUE(inside(l.picture, l) && inside(l.panels, l));
  EXPECT_LE(l.picture.x + l.picture.width, l.panels.x) << "the picture reaches into the panels";
  EXPECT_EQ(l.picture.width * 3, l.picture.height * 4) << l.picture.width << "x" << l.picture.height;
  // A third of the width or more is the picture's.
  EXPECT_GE(3 * l.picture.width, l.width);
  // 4:2:0 chroma samples of 2x2 pixels never straddle an edge.
  for (int edge :
       {l.width, l.height, l.picture.x, l.picture.y, l.picture.width, l.picture.height, l.panels.x, l.panels.y})
    EXPECT_EQ(edge % 2, 0) << edge;
}

INSTANTIATE_TEST_SUITE_P(StudyFrame, EveryStudySize, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                           return "size" + std::string(info.param.name);
                         });

TEST(StudyFrame, SizesThatStoreAPixelAspectHaveNoRoomForThePanels) {
  for (RecordSize size : {RecordSize::Blocks, RecordSize::Native}) {
    EXPECT_FALSE(studyLayoutOf(size));
    const RecordingSettings settings{.size = size, .view = RecordView::WithStudy};
    EXPECT_TRUE(studySettingsRefusal(settings, VideoAsked::Yes));
    EXPECT_TRUE(studySettingsRefusal(settings, VideoAsked::No));
  }
  // The study view's own sizes need it for a video.
  const RecordingSettings plain{.size = RecordSize::StudyHd};
  EXPECT_TRUE(studySettingsRefusal(plain, VideoAsked::Yes));
  EXPECT_FALSE(studySettingsRefusal(plain, VideoAsked::No));
  EXPECT_FALSE(studySettingsRefusal({.size = RecordSize::Hd, .view = RecordView::WithStudy}, VideoAsked::Yes));
}

TEST(StudyFrame, PaintsThePictureByTheSharpRuleAndEachCanvasPixelAsAWholeBlock) {
  // Diagonal bands of four colours, and a song and a phase to show.
  std::vector<uint8_t> indices(kGraphicsBytes);
  for (int i = 0; i < kGraphicsBytes; ++i)
    indices[static_cast<size_t>(i)] = static_cast<uint8_t>((i % 320 + i / 320) / 7 % 4);
  std::array<DacEntry, 256> dac{};
  dac[1] = {63, 0, 0};
  dac[2] = {0, 40, 63};
  dac[3] = {63, 63, 21};
  Frame picture = graphicsFrame(indices, dac);
  StudySnapshot snapshot;
  snapshot.songKnown = true;
  snapshot.order = 3;
  snapshot.row = 12;
  snapshot.orderPatterns = {0, 1, 2, 1};
  snapshot.scene = 2;
  snapshot.phases = {{"2.1", "drawTest", "until order 5 row 31"}};
  snapshot.currentPhase = 0;
  snapshot.phaseNote = "phase 2.1: 3 rows left";

  const StudyFrameLayout layout = *studyLayoutOf(RecordSize::StudyUhd);
  RgbFrame painted;
  picture.study = &snapshot;
  StudyFramePainter().paint(picture, 0, layout, painted);
  ASSERT_EQ(painted.width, layout.width);
  ASSERT_EQ(painted.height, layout.height);

  RgbFrame screen, canvas;
  renderScreen(picture, 0, screen);
  std::vector<uint32_t> scaled(static_cast<size_t>(layout.picture.width) * layout.picture.height);
  SharpScaler().scale(screen, layout.picture.width, layout.picture.height, scaled.data(), layout.picture.width);
  drawStudyPanels(snapshot, picture, {}, canvas);
  long wrong = 0, panelInk = 0;
  for (int y = 0; y < layout.height; ++y)
    for (int x = 0; x < layout.width; ++x) {
      uint32_t want = 0xFF000000u;
      const int px = x - layout.picture.x, py = y - layout.picture.y;
      const int cx = x - layout.panels.x, cy = y - layout.panels.y;
      if (px >= 0 && py >= 0 && px < layout.picture.width && py < layout.picture.height)
        want = scaled[static_cast<size_t>(py) * layout.picture.width + px];
      else if (cx >= 0 && cy >= 0 && cx < layout.panels.width && cy < layout.panels.height)
        want = canvas.pixels[static_cast<size_t>(cy / 2) * canvas.width + cx / 2];
      panelInk += want != 0xFF000000u && cx >= 0;
      wrong += painted.pixels[static_cast<size_t>(y) * layout.width + x] != want;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(panelInk, 10000) << "the panels drew next to nothing";
}

}  // namespace
}  // namespace vantrel
