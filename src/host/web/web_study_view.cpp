// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/web_study_view.h"

#include <utility>

#include "host/web/canvas_bytes.h"
#include "host/web/study_bridge.h"

namespace vantrel {

void WebStudyView::present(const Frame& shown, int64_t retrace) {
  const PageStudyRequest request = pageStudyRequest();
  if (!request.shown) {
    handed_.opened = -1;
    return;
  }
  wanted_.opened = request.opened;
  if (source_)
    source_(wanted_.snapshot);
  else
    wanted_.snapshot = {};
  wanted_.mode = shown.mode;
  wanted_.dac.assign(shown.dac.begin(), shown.dac.end());
  wanted_.pointer = request.pointer;
  const std::optional<CanvasPoint> onPicture = request.pointer.onPicture;
  wanted_.pointedIndex = onPicture && shown.mode == FrameMode::Graphics
                             ? shown.indices[static_cast<size_t>(onPicture->y * kGraphicsWidth + onPicture->x)]
                             : -1;
  if (wanted_ == handed_) return;
  drawStudyPanels(wanted_.snapshot, shown, request.pointer, canvas_);
  toCanvasBytes(canvas_);
  std::swap(canvas_, handedCanvas_);
  std::swap(wanted_, handed_);
  handStudyPanels(handedCanvas_.pixels.data(), handedCanvas_.width, handedCanvas_.height, retrace);
}

}  // namespace vantrel
