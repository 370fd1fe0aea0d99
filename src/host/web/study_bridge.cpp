// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/study_bridge.h"

#include <emscripten.h>

// The EM_JS bodies are JavaScript, which the C++ formatter would break.
// clang-format off

// Fills `out` with shown, opened, then the panel's and the picture's
// pointer as x, y pairs (-1 where the pointer is not on them).
EM_JS(void, web_study_request, (int* out), {
  const study = Module.vantrelStudy;
  const words = [0, 0, -1, -1, -1, -1];
  if (study && study.shown) {
    words[0] = 1;
    words[1] = study.opened | 0;
    if (study.panel) { words[2] = study.panel.x | 0; words[3] = study.panel.y | 0; }
    if (study.picture) { words[4] = study.picture.x | 0; words[5] = study.picture.y | 0; }
  }
  HEAP32.set(words, out >> 2);
});

// Lines changed in panels the page has not drawn yet are still to draw.
EM_JS(void, web_study_panels, (const uint32_t* rgba, int width, int height, double retrace, int opened, int first,
                                   int end), {
  const last = Module.vantrelStudyPanels;
  if (last && !last.drawn) {
    first = Math.min(first, last.firstLine);
    end = Math.max(end, last.endLine);
  }
  Module.vantrelStudyPanels = {address: rgba, width: width, height: height, retrace: retrace, opened: opened,
                               firstLine: first, endLine: end, drawn: false};
  Module.vantrelPictureReady();
});
// clang-format on

namespace vantrel {
namespace {

std::optional<CanvasPoint> pointWithin(int x, int y, int width, int height) {
  if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  return CanvasPoint{x, y};
}

}  // namespace

PageStudyRequest pageStudyRequest() {
  int words[6];
  web_study_request(words);
  PageStudyRequest request;
  request.shown = words[0] != 0;
  request.opened = words[1];
  request.pointer.onCanvas = pointWithin(words[2], words[3], kStudyCanvasWidth, kStudyCanvasHeight);
  request.pointer.onPicture = pointWithin(words[4], words[5], kGraphicsWidth, kGraphicsHeight);
  return request;
}

void handStudyPanels(const uint32_t* rgba, int width, int height, int64_t retrace, int opened, StudyLines changed) {
  web_study_panels(rgba, width, height, static_cast<double>(retrace), opened, changed.first, changed.end);
}

}  // namespace vantrel
