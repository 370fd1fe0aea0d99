// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/channel_levels.h"

#include <algorithm>

namespace vantrel {

// Keeps a queue of ticks in order of first sample, trimmed at the front as ticks are added and
// searched by halves on lookup, which works only if ticks are recorded in rendering order.
void ChannelLevelMap::record(uint64_t firstSample, const ChannelLevels& levels) {
  ticks_.push_back({firstSample, levels});
  // The front tick is dropped only when the next one already covers this sample.
  const uint64_t oldest = firstSample > kKeptFrames ? firstSample - kKeptFrames : 0;
  while (ticks_.size() > 1 && ticks_[1].firstSample <= oldest) ticks_.pop_front();
}

ChannelLevels ChannelLevelMap::at(uint64_t sample) const {
  const auto after = std::upper_bound(ticks_.begin(), ticks_.end(), sample,
                                      [](uint64_t s, const Tick& tick) { return s < tick.firstSample; });
  if (after == ticks_.begin()) return {};
  return std::prev(after)->levels;
}

}  // namespace vantrel
