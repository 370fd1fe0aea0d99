// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/position_display.h"

#include <cstdio>
#include <string>

#include "program/phase_atlas.h"
#include "program/song_clock.h"

namespace vantrel {

// Builds the display lines top to bottom: phase, order and retrace, song time, sound output. Lines
// whose facts are not there yet are left out, so the count varies from one to four.
ShowPosition positionNow(const Host& host, XmpEngine& music, const std::vector<PhaseMark>& marks,
                         std::optional<int64_t> songLengthNs) {
  ShowPosition position;
  char line[96];
  if (!marks.empty()) {
    position.scene = marks.back().scene;
    position.phase = marks.back().phase;
    std::snprintf(line, sizeof line, "scene %d phase %d", position.scene, position.phase);
    position.lines.emplace_back(line);
  }
  // Order, row and song time are all asked for this one moment, so they agree with each other.
  const int64_t now = pictureMomentNs(host);
  position.order = music.songOrder(255, now);
  position.row = music.songRow(now);
  position.retrace = host.retraceCount();
  // The row is padded to two digits: order 3, row 5 reads "order 3:05".
  std::snprintf(line, sizeof line, "order %u:%02u  retrace %lld", static_cast<unsigned>(position.order),
                static_cast<unsigned>(position.row), static_cast<long long>(position.retrace));
  position.lines.emplace_back(line);
  // Without a driver, the song time and length stay as ShowPosition sets them.
  if (const auto driver = music.driver()) {
    position.songNs = songNsHeardAt(host, music, now);
    position.songLengthNs = songLengthNs;
    position.lines.push_back("song " + clockText(*position.songNs) +
                             (songLengthNs ? " of " + clockText(*songLengthNs) : ""));
    position.lines.push_back("sound: " + driver->name);
  }
  return position;
}

}  // namespace vantrel
