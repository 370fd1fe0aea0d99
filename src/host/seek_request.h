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
  ToPhase,  // the first retrace of phase `phaseInShow` (a timeline's click)
  // The retrace shown, played again exactly: a live run's pictures follow
  // the sound device and the machine's pace, a run played again follows
  // the retraces alone, so a pause shows the very picture it names.
  Here,
};

// Whether the seek goes on from where the show stands: at the closing
// text, past the show's last phase, those keys have nowhere to go.
constexpr bool seeksOn(SeekKey key) {
  return key == SeekKey::NextPhase || key == SeekKey::NextScene || key == SeekKey::StepForward;
}

struct SeekRequest {
  SeekKey key;
  int64_t retrace;      // the retrace whose picture is on the screen
  int phaseInShow = 0;  // ToPhase: 1 is scene 1's first phase
};

}  // namespace vantrel
