// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/web_study_view.h"

#include <algorithm>
#include <utility>

#include "host/web/page_bridge.h"

namespace vantrel {
namespace {

using page_bridge::PageStudyRequest;
using page_bridge::StudyLines;

// The text lines where two canvases of the panels differ, first to last.
StudyLines changedLines(const RgbFrame& now, const RgbFrame& before) {
  // Canvases of unequal size count as changed throughout; this also keeps the comparison below
  // inside both pixel buffers.
  if (now.pixels.size() != before.pixels.size()) return {0, kStudyLines};
  constexpr size_t kLinePixels = static_cast<size_t>(kStudyCanvasWidth) * 16;
  const auto lineDiffers = [&](int line) {
    const auto from = static_cast<ptrdiff_t>(line * kLinePixels);
    return !std::equal(now.pixels.begin() + from, now.pixels.begin() + from + kLinePixels,
                       before.pixels.begin() + from);
  };
  StudyLines lines{0, kStudyLines};
  while (lines.first < lines.end && !lineDiffers(lines.first)) ++lines.first;
  while (lines.end > lines.first && !lineDiffers(lines.end - 1)) --lines.end;
  return lines;
}

}  // namespace

void WebStudyView::present(const Frame& shown, int64_t retrace) {
  const PageStudyRequest request = page_bridge::pageStudyRequest();
  if (!request.shown) {
    // Makes the next opening compare unequal to handed_, so the panels are drawn again even if
    // nothing else changed.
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
  // The comparison covers all the inputs, so equal ones skip the drawing as well as the handover.
  if (wanted_ == handed_) return;
  drawStudyPanels(wanted_.snapshot, shown, request.pointer, canvas_, PanelPixels::CanvasBytes);
  // A new opening draws all of them on a page canvas cleared.
  const StudyLines changed =
      wanted_.opened == handed_.opened ? changedLines(canvas_, handedCanvas_) : StudyLines{0, kStudyLines};
  // Done even when no line changed, or the same inputs would be drawn again for the next picture.
  std::swap(wanted_, handed_);
  if (changed.first == changed.end) return;
  // The new drawing moves to the buffer the page may read, and the old one becomes scratch for the
  // next.
  std::swap(canvas_, handedCanvas_);
  page_bridge::handStudyPanels(handedCanvas_.pixels.data(), handedCanvas_.width, handedCanvas_.height, retrace,
                               handed_.opened, changed);
}

}  // namespace vantrel
