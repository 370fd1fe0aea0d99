#pragma once
// Which sample a sound device is playing, from what it was handed: the last
// buffer handed over is taken as still queued when it was handed, and as
// draining at the sample rate since. The answer never runs ahead of what
// was handed out and never goes back between two hand-overs.
#include <algorithm>
#include <cstdint>

namespace vantrel {

constexpr uint64_t audibleSampleEstimate(uint64_t handedOut, uint64_t bufferFrames, int64_t nsSinceHandOver,
                                         int sampleRate) {
  const auto drained = static_cast<uint64_t>(std::max<int64_t>(nsSinceHandOver, 0) * sampleRate / 1'000'000'000);
  const uint64_t queued = bufferFrames - std::min(drained, bufferFrames);
  return handedOut - std::min(queued, handedOut);
}

}  // namespace vantrel
