// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/position_display.h"

#include <algorithm>
#include <cstdio>

#include "program/phase_atlas.h"
#include "program/song_clock.h"

namespace vantrel {

std::vector<std::string> positionLines(const Host& host, XmpEngine& music, const std::vector<PhaseMark>& marks,
                                       std::optional<int64_t> songLengthNs) {
  std::vector<std::string> lines;
  char line[96];
  if (!marks.empty()) {
    std::snprintf(line, sizeof line, "scene %d phase %d", marks.back().scene, marks.back().phase);
    lines.emplace_back(line);
  }
  const int64_t now = pictureMomentNs(host);
  std::snprintf(line, sizeof line, "order %u:%02u  retrace %lld", music.songOrder(255, now), music.songRow(now),
                static_cast<long long>(host.retraceCount()));
  lines.emplace_back(line);
  if (const auto driver = music.driver()) {
    const int64_t songNs = songNsHeardAt(host, music, now);
    lines.push_back("song " + clockText(songNs) + (songLengthNs ? " of " + clockText(*songLengthNs) : ""));
    lines.push_back("sound: " + driver->name);
  }
  return lines;
}

}  // namespace vantrel
