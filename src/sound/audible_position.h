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
  // Ticks come in the order they are rendered: firstSample never decreases.
  void record(uint64_t firstSample, AudiblePosition position);

  // The position at `sample`; order 0, row 0 before the first tick. The
  // audible sample only moves forward, so ticks that ended before it are
  // dropped here.
  AudiblePosition at(uint64_t sample);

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
