// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/seek_target.h"

#include <charconv>

namespace vantrel {
namespace {

// Digits only, within [low, high].
std::optional<long> wholeNumber(const std::string& text, long low, long high) {
  long value = 0;
  // Nine digits at most keep the value to 999,999,999, which fits a 32-bit `long` too.
  if (text.empty() || text.size() > 9) return std::nullopt;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so `end` must be the end of the
  // text: "3.5" is refused here though 3 was read.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// The show has five scenes; no scene has more than 99 phases.
constexpr long kScenes = 5, kMostPhases = 99;

}  // namespace

std::optional<SeekTarget> parseStartPlace(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789.:") != std::string::npos) return std::nullopt;
  SeekTarget target;
  if (const auto colon = text.find(':'); colon != std::string::npos) {
    const auto minutes = wholeNumber(text.substr(0, colon), 0, 999);
    const std::string seconds = text.substr(colon + 1);
    const auto dot = seconds.find('.');
    // Without a dot, `find` gives npos and `substr` takes the whole text. The same holds for the
    // scene below.
    const auto whole = wholeNumber(seconds.substr(0, dot), 0, 59);
    // Seconds need both digits: "2:05" passes, "2:5" does not.
    if (!minutes || !whole || seconds.substr(0, dot).size() != 2) return std::nullopt;
    // In 64 bits: `long` has 32 where the program runs in a web page.
    int64_t ns = (int64_t{*minutes} * 60 + *whole) * 1'000'000'000;
    if (dot != std::string::npos) {
      const std::string fraction = seconds.substr(dot + 1);
      if (fraction.empty() || fraction.size() > 9 || !wholeNumber(fraction, 0, 999'999'999)) return std::nullopt;
      // The first fraction digit counts tenths of a second, and each later one a tenth of that;
      // the ninth counts single nanoseconds. "2:15.5" gives 135 s plus 5 * 100,000,000 ns, so
      // 135,500,000,000.
      int64_t scale = 100'000'000;
      for (char digit : fraction) {
        ns += (digit - '0') * scale;
        scale /= 10;
      }
    }
    target.kind = SeekTarget::Kind::SongTime;
    target.songNs = ns;
    return target;
  }
  const auto dot = text.find('.');
  const auto scene = wholeNumber(text.substr(0, dot), 1, kScenes);
  if (!scene) return std::nullopt;
  target.scene = static_cast<int>(*scene);
  // A scene alone keeps phase 1. A dot needs a number after it, so "3." is refused.
  if (dot != std::string::npos) {
    const auto phase = wholeNumber(text.substr(dot + 1), 1, kMostPhases);
    if (!phase) return std::nullopt;
    target.phase = static_cast<int>(*phase);
  }
  return target;
}

}  // namespace vantrel
