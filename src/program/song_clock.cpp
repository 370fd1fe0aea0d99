// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/song_clock.h"

#include <algorithm>
#include <cstdio>

#include "show/heard_moment.h"

namespace vantrel {

// Places a show time within the song and writes song times out; the sample count is multiplied
// before it is divided by the rate, so the fraction of a second survives.
int64_t songNsHeardAt(const Host& host, const HeardMusic& music, int64_t showNs) {
  const auto driver = music.driver();
  if (!driver || driver->sampleRate <= 0) return 0;
  return static_cast<int64_t>(host.audibleSampleAt(showNs) * 1'000'000'000 / static_cast<uint64_t>(driver->sampleRate));
}

int64_t pictureMomentNs(const Host& host) { return std::max(heardMomentNs(host, Decides::ThisPicture), host.nowNs()); }

std::string clockText(int64_t ns) {
  char text[32];  // room for any int64_t minutes, as the format check asks
  // A negative time reads as 0:00.0, and tenths are cut off, not rounded: 318,499,999,999 ns gives
  // 3184 tenths, hence 5:18.4.
  const int64_t tenths = std::max<int64_t>(ns, 0) / 100'000'000;
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
  return text;
}

}  // namespace vantrel
