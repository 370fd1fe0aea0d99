// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the song is at a given sample of the output. The engine records the
// first sample of every tick it renders with that tick's order and row; the
// position of a sample is that of the last tick starting at or before it.
// Ticks are rendered ahead of what is heard (the device queues them), so
// the answer for the sample audible now lags the rendering on purpose.
#include <cstddef>
#include <cstdint>
#include <deque>

namespace vantrel {

struct AudiblePosition {
  uint8_t order = 0;
  uint8_t row = 0;
  bool operator==(const AudiblePosition&) const = default;
};

class AudiblePositionMap {
 public:
  // How far back from the newest tick the map still answers: the sample
  // heard is never that far behind what is rendered (about 1.5 s at 44.1 kHz).
  static constexpr uint64_t kKeptFrames = 65536;

  // Ticks come in the order they are rendered: firstSample never decreases.
  // Ticks that ended more than kKeptFrames before this one are dropped.
  void record(uint64_t firstSample, AudiblePosition position);

  // The position at `sample`; order 0, row 0 before the first tick.
  AudiblePosition at(uint64_t sample) const;

  void clear() { ticks_.clear(); }
  size_t size() const { return ticks_.size(); }

 private:
  struct Tick {
    uint64_t firstSample;
    AudiblePosition position;
  };
  std::deque<Tick> ticks_;
};

}  // namespace vantrel
