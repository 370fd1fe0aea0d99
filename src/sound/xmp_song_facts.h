// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a study view is told of the song, read from libxmp's own state:
// the loaded module's patterns and a tick's channel levels.
#include <xmp.h>

#include "sound/channel_levels.h"
#include "sound/song_patterns.h"

namespace vantrel {

// The module loaded into `context`, in tracker terms.
SongPatterns readSongPatterns(xmp_context context);

// Each channel's volume in the tick just played.
ChannelLevels channelLevels(const xmp_frame_info& info);

}  // namespace vantrel
