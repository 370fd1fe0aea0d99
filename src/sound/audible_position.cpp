// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/audible_position.h"

#include <algorithm>

namespace vantrel {

void AudiblePositionMap::record(uint64_t firstSample, AudiblePosition position) {
  // A tick of the same position adds nothing: the earlier entry already
  // answers for every sample up to the next change.
  if (!ticks_.empty() && ticks_.back().position == position) return;
  ticks_.push_back({firstSample, position});
  const uint64_t oldest = firstSample > kKeptFrames ? firstSample - kKeptFrames : 0;
  while (ticks_.size() >= 2 && ticks_[1].firstSample <= oldest) ticks_.pop_front();
}

AudiblePosition AudiblePositionMap::at(uint64_t sample) const {
  // The last tick starting at or before the sample; asked samples lie near the end.
  const auto after =
      std::find_if(ticks_.rbegin(), ticks_.rend(), [sample](const Tick& t) { return t.firstSample <= sample; });
  return after == ticks_.rend() ? AudiblePosition{} : after->position;
}

}  // namespace vantrel
