// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/study_frame_layout.h"

#include <algorithm>

#include "host/picture/study_panels.h"

namespace vantrel {
namespace {

// Works out where a picture and the panels' canvas go side by side in one frame. Both entry points
// first choose a whole panel scale, then derive the sizes of the picture and the frame, and pass
// them to one helper that centres each area and clears the low bit of its offset. Nothing is kept
// between calls: each layout depends on the arguments alone.
int evenDown(int value) { return value & ~1; }

// The largest whole scale of the canvas within width x height, at least 1.
int panelScaleWithin(int width, int height) {
  return std::max(1, std::min(width / kStudyCanvasWidth, height / kStudyCanvasHeight));
}

StudyFrameLayout placed(int frameWidth, int frameHeight, int pictureAreaWidth, int pictureWidth, int pictureHeight,
                        int scale) {
  StudyFrameLayout layout;
  layout.width = frameWidth;
  layout.height = frameHeight;
  layout.panelScale = scale;
  layout.picture = {evenDown((pictureAreaWidth - pictureWidth) / 2), evenDown((frameHeight - pictureHeight) / 2),
                    pictureWidth, pictureHeight};
  const int panelsHeight = kStudyCanvasHeight * scale;
  layout.panels = {pictureAreaWidth, evenDown((frameHeight - panelsHeight) / 2), kStudyCanvasWidth * scale,
                   panelsHeight};
  return layout;
}

}  // namespace

StudyFrameLayout studyLayoutBeside(int pictureWidth, int pictureHeight) {
  const int scale = panelScaleWithin(pictureWidth, pictureHeight);
  // The scale does not drop below 1, so the canvas can be taller than a small picture; the frame
  // then takes the canvas's height and the picture is centred in it.
  const int height = std::max(pictureHeight, kStudyCanvasHeight * scale);
  return placed(pictureWidth + kStudyCanvasWidth * scale, height, pictureWidth, pictureWidth, pictureHeight, scale);
}

StudyFrameLayout studyLayoutWithin(int frameWidth, int frameHeight) {
  const int scale = panelScaleWithin(frameWidth * 2 / 3, frameHeight);
  const int areaWidth = frameWidth - kStudyCanvasWidth * scale;
  // 4:3 on even sizes: a width of a multiple of 8 gives an even height.
  const int width = std::min(areaWidth, frameHeight * 4 / 3) / 8 * 8;
  return placed(frameWidth, frameHeight, areaWidth, width, width * 3 / 4, scale);
}

}  // namespace vantrel
