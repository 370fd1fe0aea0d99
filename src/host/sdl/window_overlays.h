// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the window draws of its own over the scaled picture: the timeline
// (on pointer motion, hidden 2 s after it; always while paused or with the
// position display), the on-screen note and the key list. All in the
// picture's own coordinates; never over the text screen.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"
#include "host/sdl/on_screen_note.h"
#include "host/sdl/overlay_canvas.h"
#include "host/sdl/timeline_overlay.h"
#include "host/seek_request.h"

namespace vantrel {

inline constexpr int64_t kPointerRestNs = 2'000'000'000;

class WindowOverlays {
 public:
  // The pointer counts as moved at `startWallNs`, so it rests 2 s later.
  WindowOverlays(std::vector<std::string> keyList, int64_t startWallNs)
      : keyList_(std::move(keyList)), movedAtNs_(startWallNs) {}

  void setTimeline(Host::TimelineSource timeline) {
    timeline_ = std::move(timeline);
    timelineNow_ = nullptr;
  }
  // The pointer over the picture at (x, y), or off it.
  void pointerMoved(int x, int y, int64_t wallNs);
  void pointerLeft() { pointer_.reset(); }
  bool pointerResting(int64_t wallNs) const { return wallNs - movedAtNs_ >= kPointerRestNs; }
  void note(std::string text, int64_t wallNs, int64_t forNs) { note_.show(std::move(text), wallNs, forNs); }
  void showKeyList() { keyListShown_ = true; }
  // True when the key list was up: the key that closes it does nothing else.
  bool dismissKeyList() { return std::exchange(keyListShown_, false); }

  struct Moment {
    int64_t wallNs = 0;
    bool graphics = true;         // the text screen gets none of it
    bool timelineWanted = false;  // paused, or the position display up
    bool seekable = false;        // the run can seek: the menu is answered
    int width = 0, height = 0;    // of the picture in the window
  };
  struct Change {
    bool shown = false;          // anything shows
    bool layoutChanged = false;  // something went or moved: the picture under it is due again
    bool repaint = false;        // what shows looks different from the last update
  };
  // Works out what shows at this moment.
  Change update(const Moment& moment);
  // Where a click at (x, y) seeks to, seen from the picture of `retrace`:
  // on a phase's tick its first retrace, as the phase keys go, elsewhere
  // on the band the song time under the pointer, as --start M:SS goes.
  std::optional<SeekRequest> seekClicked(int x, int y, int64_t retrace) const;
  void paint(OverlayCanvas& canvas) const;
  // The lines the key list shows on this canvas: the list where it fits
  // whole, else a line that says where to read it, else none.
  const std::vector<std::string>& keyListFor(const OverlayCanvas& canvas) const;

 private:
  std::vector<std::string> keyList_;
  Host::TimelineSource timeline_;
  OnScreenNote note_;
  std::optional<std::pair<int, int>> pointer_;
  int64_t movedAtNs_;
  bool keyListShown_ = false;

  // As the last update found it.
  struct Shown {
    bool timeline = false, note = false, keyList = false;
    std::optional<int> hoveredX;  // over the band
    std::string noteText;
    int width = 0, height = 0;
    bool operator==(const Shown&) const = default;
  } shown_;
  const Timeline* timelineNow_ = nullptr;
  int nowX_ = -1;      // where the timeline's place heard now was drawn
  std::string clock_;  // and the song time it showed
  std::optional<TimelineOverlay> geometry_;
};

}  // namespace vantrel
