// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A seek key pressed in the window (or a timeline's click, or the mouse
// wheel). The host throws this out of the show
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
  TimeForward,  // a fixed stretch of the song on, or back (see kSeekTimeStepNs)
  TimeBack,
  // The seeks no key makes: a timeline's click, a link, the pauses.
  ToPhase,     // the first retrace of phase `phaseInShow`
  ToSongTime,  // the picture at song time `songNs`, as --start M:SS does
  ToRetrace,   // the picture of retrace `retrace` itself, as a run that missed none shows it
  // The retrace shown, played again exactly: a live run's pictures follow
  // the sound device and the machine's pace, a run played again follows
  // the retraces alone, so a pause shows the very picture it names.
  Here,
};

// How far TimeForward and TimeBack go: the scenes (a minute or more each)
// have keys of their own, and the phases (five seconds, often less) too;
// ten seconds finds a moment within a scene in a few presses.
inline constexpr int64_t kSeekTimeStepNs = 10'000'000'000;

// Whether the seek goes on from where the show stands: at the closing
// text, past the show's last phase, those keys have nowhere to go.
constexpr bool seeksOn(SeekKey key) {
  return key == SeekKey::NextPhase || key == SeekKey::NextScene || key == SeekKey::StepForward;
}

struct SeekRequest {
  SeekKey key;
  int64_t retrace;      // the retrace whose picture is on the screen
  int phaseInShow = 0;  // ToPhase: 1 is scene 1's first phase
  int64_t songNs = 0;   // ToSongTime: from the music's first sample
};

}  // namespace vantrel
