// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which retraces a live host presents on a display that refreshes at its
// own rate. With the display's vertical sync each refresh shows the retrace
// that is on the screen at that refresh's middle on the show's clock, the
// rule the recorder's --fps follows for files: the cadence is fixed and
// even (at 60 Hz six retraces of every seven, one refresh each; at 75 Hz
// and above every retrace, some for two refreshes), and the refreshes that
// show a picture are centred within half a refresh of the moment its sound
// is heard. Without vertical sync, or on a display that refreshes when it
// is handed a picture (variable refresh), every retrace is presented at
// its own start, as the show's clock has it.
#include <cstdint>
#include <optional>

namespace vantrel {

enum class PresentMode : uint8_t {
  Auto,   // vertical sync where the window's screen has it, else free
  Vsync,  // vertical sync, each refresh showing the retrace at its middle
  Free,   // each retrace at its own moment, no vertical sync
};

struct DisplayRefresh {
  int64_t periodNs = 0;   // 0: not known
  bool variable = false;  // the display refreshes when a picture comes
};

enum class ScreenSync : uint8_t { Vsync, None };

enum class Presenting : uint8_t {
  EachRetraceAtItsStart,
  EachRefreshItsMiddleRetrace,
};

// How a screen that can or cannot wait for the display presents in a mode.
Presenting presentingFor(PresentMode mode, DisplayRefresh display, ScreenSync sync);

// A display's refreshes on the show's clock: refresh k begins at
// phaseNs + k * periodNs (k may be negative).
class RefreshCadence {
 public:
  RefreshCadence(int64_t periodNs, int64_t phaseNs) : period_(periodNs), phase_(phaseNs) {}

  int64_t periodNs() const { return period_; }
  int64_t startNs(int64_t refresh) const { return phase_ + refresh * period_; }
  int64_t middleNs(int64_t refresh) const { return startNs(refresh) + period_ / 2; }
  // The retrace on the screen at the middle of a refresh (-1 before the show).
  int64_t retraceShownBy(int64_t refresh) const;
  // The first refresh whose middle falls in the retrace's period; none when
  // no middle does (at 60 Hz one retrace in seven).
  std::optional<int64_t> firstRefreshShowing(int64_t retrace) const;

 private:
  int64_t period_;
  int64_t phase_;
};

// When a host presents a retrace it would present at show time
// `retraceAtNs`, planned at `nowNs`: not at all, or at `atNs`, which for a
// refresh is `leadNs` before that refresh begins (the time the drawing
// takes), so the display takes the picture at its next vertical sync, or
// at `retraceAtNs` if that is sooner. A picture too late for the first
// refresh that is to show it goes to the next only if that one shows it
// too; otherwise it is left out, so that the pictures after it keep their
// own refreshes instead of each taking the next one's.
struct PresentPlan {
  bool present = true;
  int64_t atNs = 0;
};
PresentPlan planPresent(Presenting presenting, const RefreshCadence& cadence, int64_t retrace, int64_t retraceAtNs,
                        int64_t nowNs, int64_t leadNs);

}  // namespace vantrel
