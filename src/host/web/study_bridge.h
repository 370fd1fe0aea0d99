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
//     {address, width, height, retrace, opened, firstLine, endLine, drawn}
//     the panels for the picture handed last (RGBA bytes in the program's
//     memory, valid until the next hand-over), the retrace they belong to,
//     the opening they were drawn for, and the text lines (16 pixel rows each) that changed since the page
//     last drew them; the page draws those with that picture
//     (Module.vantrelPictureReady) and sets `drawn`.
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

// The text lines first .. end - 1 of the panels.
struct StudyLines {
  int first = 0, end = 0;
  bool operator==(const StudyLines&) const = default;
};

// Hands the page the panels for the picture of `retrace`, drawn for the
// page's opening `opened`, of which `changed` differ from the panels
// handed before.
void handStudyPanels(const uint32_t* rgba, int width, int height, int64_t retrace, int opened, StudyLines changed);

}  // namespace vantrel
