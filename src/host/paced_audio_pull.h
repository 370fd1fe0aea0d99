#pragma once
// Plays an audio source into nothing at the pace of a clock: the samples
// due by the clock are rendered and dropped, so the music's position moves
// as if a device were playing it.
#include <cstdint>
#include <vector>

#include "host/host.h"

namespace vantrel {

class PacedAudioPull {
 public:
  void start(const AudioFormat& format, AudioSource& source, int64_t nowNs);
  void stop() { source_ = nullptr; }
  void pullUntil(int64_t nowNs);
  uint64_t samplesPulled() const { return pulled_; }

 private:
  AudioSource* source_ = nullptr;
  AudioFormat format_;
  int64_t startNs_ = 0;
  uint64_t pulled_ = 0;
  std::vector<int16_t> block_;
};

}  // namespace vantrel
