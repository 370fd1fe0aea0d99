// SPDX-License-Identifier: GPL-2.0-or-later
// The study view in windows of every width: the picture keeps at least
// half of it; the panels take the rest whole, or the show's panel and the
// palette alone, or leave it to the picture.
#include <gtest/gtest.h>

#include "host/picture/study_panels.h"
#include "host/sdl/side_panel.h"

namespace vantrel {
namespace {

constexpr int kCompactLeft = kShowColumn * 8;
constexpr int kCompactWidth = kStudyCanvasWidth - kCompactLeft;

TEST(StudyLayout, ThePictureKeepsHalfTheWindowAndThePanelsTakeWhatIsLeft) {
  struct Case {
    int window;
    PanelPart part;
  };
  const Case cases[] = {
      {640, {}},
      {800, {}},
      {2 * kCompactWidth - 1, {}},
      {2 * kCompactWidth, {kCompactLeft, kCompactWidth}},
      {1280, {kCompactLeft, kCompactWidth}},
      {1920, {kCompactLeft, kCompactWidth}},
      {2 * kStudyCanvasWidth - 1, {kCompactLeft, kCompactWidth}},
      {2 * kStudyCanvasWidth, {0, kStudyCanvasWidth}},
      {3840, {0, kStudyCanvasWidth}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const PanelPart part = panelPartFor(c.window, kStudyCanvasWidth, kCompactLeft);
    EXPECT_EQ(part, c.part);
    EXPECT_GE(c.window - part.width, c.window / 2);
    EXPECT_EQ(part.left + part.width, part.width > 0 ? kStudyCanvasWidth : 0) << "a part ends with the panel";
  }
  EXPECT_EQ(narrowestWindowFor(kStudyCanvasWidth, kCompactLeft), 2 * kCompactWidth);
}

}  // namespace
}  // namespace vantrel
