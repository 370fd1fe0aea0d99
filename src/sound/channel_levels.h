// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Each channel's volume as the song plays, noted per tick like the
// audible position, so a level meter shows what is heard, not what the
// engine renders ahead.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace vantrel {

inline constexpr int kMostSongChannels = 64;
using ChannelLevels = std::array<uint8_t, kMostSongChannels>;  // 0..64 each

class ChannelLevelMap {
 public:
  // As long as the position map keeps its ticks.
  static constexpr uint64_t kKeptFrames = 65536;

  // Ticks come in the order they are rendered.
  void record(uint64_t firstSample, const ChannelLevels& levels);
  // The levels of the tick playing at `sample`; silence before the first.
  ChannelLevels at(uint64_t sample) const;
  void clear() { ticks_.clear(); }

 private:
  struct Tick {
    uint64_t firstSample;
    ChannelLevels levels;
  };
  std::deque<Tick> ticks_;
};

}  // namespace vantrel
