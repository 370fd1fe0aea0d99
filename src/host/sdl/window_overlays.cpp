// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/window_overlays.h"

#include <utility>

namespace vantrel {
namespace {
// Decides which overlays show over the picture, draws them and turns clicks into seek requests.
// update() has to run first: it sets the geometry, the timeline pointer and the shown state that
// paint() and seekClicked() read, so a click finds nothing while the timeline is hidden.
// pointerMoved() only records a place and a time for the next update.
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
    // A pointer last moved at 5.0 s holds the timeline up until 7.0 s; from then on only
    // timelineWanted does.
    const bool moved = pointer_ && !pointerResting(moment.wallNs);
    if (timeline_ && moment.seekable && (moved || moment.timelineWanted) && geometry_->fitsPicture()) {
      const Timeline& timeline = timeline_();
      if (timeline.songLengthNs > 0 && !timeline.phases.empty()) {
        // Only the address is kept, so the source's Timeline must stay alive until the next
        // update: paint() and seekClicked() read it later.
        timelineNow_ = &timeline;
        now.timeline = true;
        if (pointer_ && geometry_->songTimeAt(timeline, pointer_->first, pointer_->second))
          now.hoveredX = pointer_->first;
      }
    }
    now.note = note_.visible(moment.wallNs);
    // The text takes part in the comparison below, so a different note replacing a visible one
    // counts as a layout change.
    if (now.note) now.noteText = note_.text();
    now.keyList = keyListShown_;
  }
  Change change;
  change.layoutChanged = !(now == shown_);
  shown_ = std::move(now);
  change.shown = shown_.timeline || shown_.note || shown_.keyList;
  // The place heard now and the song's time are all that move by
  // themselves: drawn again when the place reaches another column or the
  // time another tenth of a second.
  const int nowX = timelineNow_ ? geometry_->xOf(timelineNow_->nowSongNs, timelineNow_->songLengthNs) : -1;
  std::string clock = timelineNow_ ? TimelineOverlay::songTimeText(*timelineNow_) : "";
  change.repaint = change.layoutChanged || nowX != nowX_ || clock != clock_;
  nowX_ = nowX;
  clock_ = std::move(clock);
  return change;
}

std::optional<SeekRequest> WindowOverlays::seekClicked(int x, int y, int64_t retrace) const {
  if (!timelineNow_ || !geometry_) return std::nullopt;
  // The tick is tried first, because its column has a song time as well. The request counts phases
  // from 1, so index 4 asks for phase 5.
  if (const auto tick = geometry_->tickAt(*timelineNow_, x, y))
    return SeekRequest{SeekKey::ToPhase, retrace, static_cast<int>(*tick) + 1};
  if (const auto songNs = geometry_->songTimeAt(*timelineNow_, x, y))
    return SeekRequest{SeekKey::ToSongTime, retrace, 0, *songNs};
  return std::nullopt;
}

void WindowOverlays::paint(OverlayCanvas& canvas) const {
  if (shown_.timeline && timelineNow_ && geometry_) geometry_->paint(canvas, *timelineNow_, shown_.hoveredX);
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
  // The caller gets a reference, so the empty list has to outlive this call; paint() then draws no
  // box.
  return kNoLines;
}

}  // namespace vantrel
