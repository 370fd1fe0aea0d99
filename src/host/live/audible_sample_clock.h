// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which sample a sound device is playing, from what it was handed: the last
// buffer handed over is taken as still queued when it was handed, and as
// draining at the sample rate since. The answer never runs ahead of what
// was handed out and never goes back between two hand-overs.
#include <algorithm>
#include <cstdint>

#include "host/live/audible_sample_ahead.h"

namespace vantrel {

constexpr uint64_t audibleSampleEstimate(uint64_t handedOut, uint64_t bufferFrames, int64_t nsSinceHandOver,
                                         int sampleRate) {
  const auto drained = static_cast<uint64_t>(std::max<int64_t>(nsSinceHandOver, 0) * sampleRate / 1'000'000'000);
  const uint64_t queued = bufferFrames - std::min(drained, bufferFrames);
  return handedOut - std::min(queued, handedOut);
}

// The sample a device's listener hears at a show time, now or a little
// ahead, from the buffers handed to it.
class AudibleSampleClock {
 public:
  // A device that has just opened, holding nothing, for music that goes
  // on from its sample `firstSample` (0: from its start).
  void open(int sampleRate, uint64_t bufferFrames, int64_t nowNs, uint64_t firstSample = 0) {
    *this = {};
    sampleRate_ = sampleRate;
    bufferFrames_ = bufferFrames;
    handOverNs_ = nowNs;
    handedOut_ = firstSample_ = firstSample;
  }
  void handedOver(uint64_t frames, int64_t nowNs) {
    handedOut_ += frames;
    handOverNs_ = nowNs;
  }
  uint64_t sampleAt(int64_t momentNs, int64_t nowNs) {
    // Music taken over stands at its first sample until the device has
    // played a buffer: the position never steps back behind the hand-over.
    const uint64_t heardNow =
        std::max(firstSample_, audibleSampleEstimate(handedOut_, bufferFrames_, nowNs - handOverNs_, sampleRate_));
    return ahead_.at(heardNow, momentNs, nowNs, sampleRate_);
  }

 private:
  int sampleRate_ = 44100;
  uint64_t bufferFrames_ = 0;
  uint64_t handedOut_ = 0;
  uint64_t firstSample_ = 0;
  int64_t handOverNs_ = 0;
  AudibleSampleAhead ahead_;
};

}  // namespace vantrel
