// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The music as the listener hears it, for what shows it beside the
// picture (the study view, the position display, the timeline): the
// driver playing, the loaded song's cells, and what is heard at a moment.
// Read-only: nothing here changes what plays.
#include <cstdint>
#include <optional>

#include "sound/audible_position.h"
#include "sound/channel_levels.h"
#include "sound/driver_image.h"
#include "sound/song_patterns.h"

namespace vantrel {

class HeardMusic {
 public:
  virtual ~HeardMusic() = default;

  // The driver image in use, once one has loaded.
  virtual std::optional<DriverImage> driver() const = 0;

  // The loaded song's orders and patterns (empty before a module loads).
  virtual SongPatterns songPatterns() const = 0;

  // What is heard at a show time as songOrder and songRow answer it, with
  // each channel's level.
  struct Heard {
    bool playing = false;  // false: no song plays, and the rest is zero
    AudiblePosition position;
    ChannelLevels levels{};
  };
  virtual Heard heardAt(int64_t showNs) = 0;
};

}  // namespace vantrel
