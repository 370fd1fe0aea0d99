// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/window_overlays.h"

#include <utility>

namespace vantrel {
namespace {
const std::vector<std::string> kKeyListElsewhere = {"too small for the key list:", "vantrel --help lists the keys"};
const std::vector<std::string> kNoLines;
}  // namespace

void WindowOverlays::pointerMoved(int x, int y, int64_t wallNs) {
  pointer_.emplace(x, y);
  movedAtNs_ = wallNs;
}

WindowOverlays::Change WindowOverlays::update(const Moment& moment) {
  Shown now;
  now.width = moment.width;
  now.height = moment.height;
  if (!geometry_ || shown_.width != moment.width || shown_.height != moment.height)
    geometry_.emplace(moment.width, moment.height);
  timelineNow_ = nullptr;
  if (moment.graphics) {
    const bool moved = pointer_ && !pointerResting(moment.wallNs);
    if (timeline_ && moment.seekable && (moved || moment.timelineWanted) && geometry_->fitsPicture()) {
      const Timeline& timeline = timeline_();
      if (timeline.songLengthNs > 0 && !timeline.phases.empty()) {
        timelineNow_ = &timeline;
        now.timeline = true;
        if (pointer_) now.hovered = geometry_->phaseAt(timeline, pointer_->first, pointer_->second);
      }
    }
    now.note = note_.visible(moment.wallNs);
    if (now.note) now.noteText = note_.text();
    now.keyList = keyListShown_;
  }
  Change change;
  change.layoutChanged = !(now == shown_);
  shown_ = std::move(now);
  change.shown = shown_.timeline || shown_.note || shown_.keyList;
  // The place heard now is all that moves by itself: it is drawn again
  // when it reaches another column.
  const int nowX = timelineNow_ ? geometry_->xOf(timelineNow_->nowSongNs, timelineNow_->songLengthNs) : -1;
  change.repaint = change.layoutChanged || nowX != nowX_;
  nowX_ = nowX;
  return change;
}

std::optional<int> WindowOverlays::phaseClicked(int x, int y) const {
  if (!timelineNow_ || !geometry_) return std::nullopt;
  const auto phase = geometry_->phaseAt(*timelineNow_, x, y);
  if (!phase) return std::nullopt;
  return static_cast<int>(*phase) + 1;
}

void WindowOverlays::paint(OverlayCanvas& canvas) const {
  if (shown_.timeline && timelineNow_ && geometry_)
    geometry_->paint(canvas, *timelineNow_, shown_.hovered ? std::optional(pointer_->first) : std::nullopt);
  if (shown_.note) note_.paint(canvas);
  if (shown_.keyList) {
    const std::vector<std::string>& lines = keyListFor(canvas);
    const OverlayRect box = canvas.textBoxSize(lines);
    if (!lines.empty()) canvas.textBox((canvas.width() - box.w) / 2, (canvas.height() - box.h) / 2, lines);
  }
}

const std::vector<std::string>& WindowOverlays::keyListFor(const OverlayCanvas& canvas) const {
  for (const std::vector<std::string>* lines : {&keyList_, &kKeyListElsewhere})
    if (canvas.fits(canvas.textBoxSize(*lines))) return *lines;
  return kNoLines;
}

}  // namespace vantrel
