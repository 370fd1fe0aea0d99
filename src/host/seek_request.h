// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A seek key pressed in the window (or a timeline's click). The host throws this out of the show
// (as it throws ProgramEnd for a closed window); the runner that started
// the show works out the target and plays the show again up to it.
#include <cstdint>

namespace vantrel {

enum class SeekKey : uint8_t {
  NextPhase,
  PreviousPhase,  // or the start of this one, when it has played a while
  NextScene,
  PreviousScene,
  FirstPhase,
  StepForward,  // one retrace, while paused
  StepBack,
  ToPhase,     // the first retrace of phase `phaseInShow` (a timeline's click)
  ToSongTime,  // the picture at song time `songNs` (a link to a moment)
  ToRetrace,   // the picture of retrace `retrace` itself, as a run that missed none shows it
};

struct SeekRequest {
  SeekKey key;
  int64_t retrace;      // the retrace whose picture is on the screen
  int phaseInShow = 0;  // ToPhase: 1 is scene 1's first phase
  int64_t songNs = 0;   // ToSongTime: from the music's first sample
};

}  // namespace vantrel
