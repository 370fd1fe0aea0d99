// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/position_display.h"

#include <algorithm>
#include <cstdio>

#include "program/show_runner.h"
#include "show/heard_moment.h"

namespace vantrel {

int64_t songNsHeardAt(const Host& host, const XmpEngine& music, int64_t showNs) {
  const auto driver = music.driver();
  if (!driver || driver->sampleRate <= 0) return 0;
  return static_cast<int64_t>(host.audibleSampleAt(showNs) * 1'000'000'000 / static_cast<uint64_t>(driver->sampleRate));
}

std::string clockText(int64_t ns) {
  char text[32];  // room for any int64_t minutes, as the format check asks
  const int64_t tenths = std::max<int64_t>(ns, 0) / 100'000'000;
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
  return text;
}

std::vector<std::string> positionLines(const Host& host, XmpEngine& music, const std::vector<PhaseMark>& marks,
                                       std::optional<int64_t> songLengthNs) {
  std::vector<std::string> lines;
  char line[96];
  if (!marks.empty()) {
    std::snprintf(line, sizeof line, "scene %d phase %d", marks.back().scene, marks.back().phase);
    lines.emplace_back(line);
  }
  // The moment the picture on the screen is seen, as the study view's song
  // panel reads it: one screen, one song position.
  const int64_t now = heardMomentNs(host, Decides::ThisPicture);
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
