// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the show stands, for the window's position display (Tab) and the
// page's: as fields, and as the display's lines of text.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct ShowPosition {
  int scene = 0;  // 0 with phase 0: before the first phase
  int phase = 0;
  int order = 0;  // of the song, heard with the picture on the screen
  int row = 0;
  int64_t retrace = 0;
  std::optional<int64_t> songNs;  // the song time heard; none before the music plays
  std::optional<int64_t> songLengthNs;
  std::vector<std::string> lines;  // what the position display shows
};

using PositionSource = std::function<ShowPosition()>;

}  // namespace vantrel
