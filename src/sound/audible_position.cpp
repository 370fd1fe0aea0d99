#include "sound/audible_position.h"

namespace vantrel {

void AudiblePositionMap::record(uint64_t firstSample, AudiblePosition position) {
  // A tick of the same position adds nothing: the earlier entry already
  // answers for every sample up to the next change.
  if (!ticks_.empty() && ticks_.back().position == position) return;
  ticks_.push_back({firstSample, position});
}

AudiblePosition AudiblePositionMap::at(uint64_t sample) {
  while (ticks_.size() >= 2 && ticks_[1].firstSample <= sample) ticks_.pop_front();
  if (ticks_.empty() || ticks_.front().firstSample > sample) return {};
  return ticks_.front().position;
}

}  // namespace vantrel
