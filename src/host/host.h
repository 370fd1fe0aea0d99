// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The real machine under the emulated PC: a window with sound, or a
// headless virtual machine. The emulated PC calls nothing else of it, and
// hands it nothing but a neutral Frame and a KeySink.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/frame.h"
#include "host/key_sink.h"
#include "host/show_position.h"
#include "host/study_snapshot.h"
#include "host/timeline.h"

namespace vantrel {

// The retrace clock of both video modes: 70.0863 Hz, as the exact fraction
// 700863 / 10000, so retrace k begins at floor(k * 10^13 / 700863) ns.
inline constexpr int64_t kRefreshNumerator = 700863;
inline constexpr int64_t kRefreshDenominator = 10000;
// One retrace period in whole nanoseconds (14,268,123), for pacing.
inline constexpr int64_t kRetracePeriodNs = kRefreshDenominator * 1'000'000'000 / kRefreshNumerator;
constexpr int64_t retraceStartNs(int64_t retrace) {
  // Split into whole periods of 700863 retraces so k * 10^13 cannot overflow.
  constexpr int64_t kNsPerCycle = kRefreshDenominator * 1'000'000'000;
  return retrace / kRefreshNumerator * kNsPerCycle + retrace % kRefreshNumerator * kNsPerCycle / kRefreshNumerator;
}
// The first retrace that begins after a show time. A show that is late by
// several frames therefore waits for the coming retrace instead of racing
// through the ones it missed.
constexpr int64_t nextRetraceAfter(int64_t showNs) {
  if (showNs < 0) return 0;
  int64_t next = showNs * kRefreshNumerator / (kRefreshDenominator * 1'000'000'000) + 1;
  while (retraceStartNs(next) <= showNs) ++next;
  return next;
}
// The middle of retrace k's display period, rounded down to a nanosecond:
// (2k + 1) half periods, split into whole cycles like retraceStartNs.
constexpr int64_t midRetraceNs(int64_t retrace) {
  constexpr int64_t kNsPerHalfCycle = kRefreshDenominator * 1'000'000'000 / 2;
  const int64_t halves = 2 * retrace + 1;
  return halves / kRefreshNumerator * kNsPerHalfCycle +
         halves % kRefreshNumerator * kNsPerHalfCycle / kRefreshNumerator;
}
inline constexpr int64_t kIdlePollNs = 1'000'000;

struct AudioFormat {
  int sampleRate = 44100;
  int channels = 2;     // interleaved signed 16-bit
  bool audible = true;  // false: rendered and timed, then discarded
};

// Produces the music; the host pulls from it at the pace of its clock
// (live: the sound device; headless: the virtual clock, in lockstep).
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Fills frames * channels samples.
  virtual void render(int16_t* samples, size_t frames) = 0;
};

// The virtual clock of a replayed run counts ticks of 1/700,863,000 s, in
// which both a retrace period (10^7 ticks) and an idle step (700,863) are
// whole numbers.
inline constexpr int64_t kTicksPerSecond = kRefreshNumerator * 1000;
inline constexpr int64_t kTicksPerRetrace = kRefreshDenominator * 1000;
static_assert(kIdlePollNs * kTicksPerSecond % 1'000'000'000 == 0, "an idle step must be whole ticks");
inline constexpr int64_t kTicksPerIdle = kIdlePollNs * kTicksPerSecond / 1'000'000'000;
// floor(ticks * perSecond / kTicksPerSecond) without overflow for any run.
constexpr int64_t ticksIn(int64_t ticks, int64_t perSecond) {
  return ticks / kTicksPerSecond * perSecond + ticks % kTicksPerSecond * perSecond / kTicksPerSecond;
}

// Where a run that was replayed on a virtual clock stands when another
// host takes it over: the clock, the retraces begun, and the music (its
// source, format, when its sample 0 played and how far it was pulled).
struct ClockPoint {
  int64_t ticks = 0;
  int64_t retraces = 0;
  AudioSource* source = nullptr;  // null: no music running
  AudioFormat format;
  int64_t audioStartTicks = 0;
  uint64_t samplesPulled = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Shows the picture as it stands now and returns at the start of the
  // next retrace.
  virtual void waitRetrace(const Frame& picture, KeySink& keys) = 0;
  // One idle step of a loop that polls without a retrace wait (live: until
  // just before the coming retrace, or at it to present the picture and
  // pump events; headless: the clock moves 1 ms).
  virtual void idle(const Frame& picture, KeySink& keys) = 0;
  // Hands pending key events to the keys. Throws ProgramEnd when the user
  // closes the window.
  virtual void pumpEvents(KeySink& keys) = 0;

  // Starts pulling audio from the source; false when the device cannot be
  // opened. Audio stops with stopAudio(), before the source goes away.
  virtual bool startAudio(const AudioFormat& format, AudioSource& source) = 0;
  virtual void stopAudio() = 0;
  // Index of the sample the listener hears at show time `showNs`: now, or a
  // moment a little ahead (a picture about to be seen). Headless it is exact;
  // live it is an estimate from what the device holds, which never steps
  // back for moments that do not.
  virtual uint64_t audibleSampleAt(int64_t showNs) const = 0;
  uint64_t audibleSample() const { return audibleSampleAt(nowNs()); }
  // Whether what the host plays reaches anyone: a sound device or a
  // capture. Music nobody hears only has to keep its time.
  virtual bool audioHeard() const { return true; }
  // Whether the music rendered now may go unmixed: nobody hears it and
  // what is heard later does not depend on it (a replay well before its
  // target). The song's timeline is the same either way.
  virtual bool audioSkippable() const { return false; }
  // Whether the pictures presented now reach anyone: a window, a page, a
  // capture. A headless run that captures nothing and a replay before its
  // hand-over show none, and the show leaves out drawing what nobody sees.
  virtual bool picturesSeen() const { return true; }

  // The show has ended and its last picture (the closing text) stands:
  // a window keeps it until a key is pressed or the window is closed, a
  // recording holds it a few seconds, anything else returns at once.
  virtual void holdLastPicture(const Frame& /*picture*/, KeySink& /*keys*/) {}
  // The show ended early with a message (its own, as for a sound device
  // that does not respond or the menu declined, or the program's, as for a
  // missing data file), in the lines the terminal got as well. A window
  // shows them on a text screen until a key is pressed or the window is
  // closed; a page shows them on the page. Where nobody looks (headless)
  // the terminal is enough: nothing by default.
  virtual void showEndMessage(const std::vector<std::string>& /*lines*/) {}

  // Goes on with a run replayed elsewhere from where it stands: the clock
  // and the retrace count from there, the music from its next sample. A
  // host that cannot ends the program; the window, the page and the
  // headless hosts can.
  virtual void continueFrom(const ClockPoint& point);
  // Where the show stands, for a window's position display (Tab), asked at
  // each present while it is shown, and for the page's. The host draws it
  // over the scaled picture, never into the frame, so screenshots, dumps
  // and recordings never hold it.
  virtual void setPosition(PositionSource /*position*/) {}
  // What a window's study view shows beside the picture (F2), asked at
  // each present while the view is up; an empty source: nothing to study.
  virtual void setStudySource(StudySource /*source*/) {}
  // The show along its song, for a window's timeline; asked at each present
  // while the timeline shows, and drawn like the position display.
  using TimelineSource = std::function<const Timeline&()>;
  virtual void setTimeline(TimelineSource /*timeline*/) {}
  // Seek keys (see SeekRequest) are only taken once a run can seek: before
  // that they are the show's keys.
  virtual void takeSeekKeys(bool /*take*/) {}

  // Retraces begun so far (the frame numbers of traces and dumps).
  virtual int64_t retraceCount() const = 0;
  // The show clock in nanoseconds (virtual when headless).
  virtual int64_t nowNs() const = 0;
};

}  // namespace vantrel
