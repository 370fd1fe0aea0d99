// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A live host's sound: music someone hears goes to the device; music nobody
// hears is pulled at the pace of the show clock and dropped, so its
// position moves as if a device played it.
#include <cstdint>
#include <utility>

#include "host/host.h"
#include "host/live/audio_pull.h"
#include "host/live/live_clock.h"

namespace vantrel {

// Device: open(format, source) -> bool, release(), isOpen(), pause(bool),
// audibleSampleAt(showNs, nowNs).
template <class Device>
class LiveAudio {
 public:
  template <class... DeviceArgs>
  explicit LiveAudio(DeviceArgs&&... args) : device(std::forward<DeviceArgs>(args)...) {}

  bool start(const AudioFormat& format, AudioSource& source, int64_t nowNs) {
    stop();
    if (format.audible) return device.open(format, source);
    unheard_.start(format, source, nowNs);
    return true;
  }
  // Goes on with music another host played up to `point`; false when the
  // device no longer opens (the music then keeps its time unheard).
  bool resume(const ClockPoint& point) {
    stop();
    if (!point.source) return true;
    if (point.format.audible && device.open(point.format, *point.source, point.samplesPulled)) return true;
    unheard_.start(point.format, *point.source, ticksIn(point.audioStartTicks, 1'000'000'000), point.samplesPulled);
    return !point.format.audible;
  }
  // Takes over a run at `point`: the clock is set so that the point's show
  // time is `wallNs` (a pause goes on over the seek), and the music goes
  // on from its sample. False when the device no longer opens.
  bool continueFrom(const ClockPoint& point, LiveClock& clock, int64_t wallNs) {
    const bool paused = clock.paused();
    clock = LiveClock(wallNs - ticksIn(point.ticks, 1'000'000'000));
    if (paused) clock.pause(wallNs);
    const bool resumed = resume(point);
    if (paused) device.pause(true);
    return resumed;
  }
  void stop() {
    device.release();
    unheard_.stop();
  }
  // Keeps the unheard music on time; nothing to do for the device.
  void pullUntil(int64_t nowNs) { unheard_.pullUntil(nowNs); }
  // The sample heard at show time `showNs` (now or a little ahead), the
  // clock standing at `nowNs`.
  uint64_t audibleSampleAt(int64_t showNs, int64_t nowNs) const {
    return device.isOpen() ? device.audibleSampleAt(showNs, nowNs) : unheard_.sampleAt(showNs);
  }

  Device device;

 private:
  AudioPull unheard_;
};

}  // namespace vantrel
