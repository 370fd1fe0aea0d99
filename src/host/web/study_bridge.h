// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Everything that passes between the page's study view
// (web/vantrel-study.js) and the program, named once:
//
//   Module.vantrelStudy, set by the page:
//     {shown: bool, opened: number,
//      panel: {x, y} | null,     // the pointer on the panels, in their canvas pixels
//      picture: {x, y} | null}   // the pointer on the picture, in its 320x200 pixels
//     `opened` counts the times the view was opened: each opening wants
//     panels drawn afresh, whatever was handed before.
//   Module.vantrelStudyPanels, set by the program:
//     {address, width, height, retrace}
//     the panels for the picture handed last (RGBA bytes in the program's
//     memory, valid until the next hand-over) and the retrace they belong
//     to; the page draws them with that picture (Module.vantrelPictureReady).
#include <cstdint>

#include "host/picture/study_panels.h"

namespace vantrel {

struct PageStudyRequest {
  bool shown = false;
  int opened = 0;
  StudyPointer pointer;
};

// What the page asks of the study view now.
PageStudyRequest pageStudyRequest();

// Hands the page the panels for the picture of `retrace`.
void handStudyPanels(const uint32_t* rgba, int width, int height, int64_t retrace);

}  // namespace vantrel
