// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the picture and the study view's panels lie in one frame of a
// capture that shows both (a video or a dump with the study view): the
// 4:3 picture at the left, scaled by the sharp rule, and the panels' canvas
// at its right, enlarged by a whole number so every dot of the console
// font stays a square of whole pixels. Both are centred vertically on even
// rows, so 4:2:0 chroma never straddles their edges.
namespace vantrel {

struct FrameArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const FrameArea&) const = default;
};

struct StudyFrameLayout {
  int width = 0, height = 0;
  FrameArea picture, panels;
  int panelScale = 1;  // each canvas pixel a panelScale x panelScale block
  bool operator==(const StudyFrameLayout&) const = default;
};

// The panels beside a picture of its own size (a size the picture is
// recorded at alone): at the largest whole scale no taller and no wider
// than the picture, and at least 1.
StudyFrameLayout studyLayoutBeside(int pictureWidth, int pictureHeight);

// A frame of a given size shared by both: the panels at the largest whole
// scale that fits its height and leaves the picture a third of the width
// or more (at least 1); the picture the largest 4:3 area beside them.
StudyFrameLayout studyLayoutWithin(int frameWidth, int frameHeight);

}  // namespace vantrel
