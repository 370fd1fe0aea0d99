// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window's timeline: a band at the bottom of the picture with the song
// as a bar, the five scenes as labelled segments, a tick at each phase's
// start, the place heard now and the song time heard of the whole; under
// the pointer, a label with the song time there and the phase it falls in
// (scene.phase, order and row, its song time).
#include <optional>
#include <string>
#include <vector>

#include "host/sdl/overlay_canvas.h"
#include "host/timeline.h"

namespace vantrel {

class TimelineOverlay {
 public:
  // The geometry on a picture of this size.
  TimelineOverlay(int width, int height);

  // The band the timeline covers, where a click seeks.
  const OverlayRect& band() const { return band_; }
  // Whether the band fits the picture whole; a timeline that does not is
  // neither shown nor clicked.
  bool fitsPicture() const { return fits_; }
  // The column of a song time on the bar.
  int xOf(int64_t songNs, int64_t songLengthNs) const;
  // The phase whose tick is the last at or left of column x (0 is the
  // first phase of the show), or nothing left of the first tick or off the band.
  std::optional<size_t> phaseAt(const Timeline& timeline, int x, int y) const;
  // The phase whose tick stands at column x (within the tick's width), or
  // nothing off the band.
  std::optional<size_t> tickAt(const Timeline& timeline, int x, int y) const;
  // The song time of column x on the bar, or nothing off the band.
  std::optional<int64_t> songTimeAt(const Timeline& timeline, int x, int y) const;
  // "2.3  order 7, row 0  0:45.2": the order and the row apart, so the
  // label cannot be read as a clock.
  static std::string phaseLabel(const TimelinePhase& phase);
  // What the pointer at column x is over: the phase on its tick, else the
  // song time there and the phase it falls in.
  static std::vector<std::string> pointerLabel(const Timeline& timeline, std::optional<size_t> tick,
                                               std::optional<int64_t> songNs, std::optional<size_t> phase);
  // "1:02.5 / 5:18.4": the song time heard of the whole.
  static std::string songTimeText(const Timeline& timeline);

  // The timeline, and the label of the phase at the pointer if any.
  void paint(OverlayCanvas& canvas, const Timeline& timeline, std::optional<int> pointerX) const;

 private:
  OverlayRect band_, bar_;
  int dot_;
  bool fits_;
};

}  // namespace vantrel
