// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/flash_rule.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/frame.h"

namespace vantrel {
namespace {

// The sRGB transfer curve undone: a component of 0..1 to linear light.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Built on the first call, so std::pow runs for 256 values once and not for each pixel; the
// language runs this initialisation once even when threads race to it.
const std::array<double, 256>& linearOf8Bit() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int v = 0; v < 256; ++v) t[static_cast<size_t>(v)] = linear(v / 255.0);
    return t;
  }();
  return table;
}

}  // namespace

double meanRelativeLuminance(const uint32_t* pixels, size_t count) {
  if (count == 0) return 0;
  const std::array<double, 256>& lin = linearOf8Bit();
  double sum = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    sum += 0.2126 * lin[p >> 16 & 0xFF] + 0.7152 * lin[p >> 8 & 0xFF] + 0.0722 * lin[p & 0xFF];
  }
  return sum / static_cast<double>(count);
}

double meanRelativeLuminance(const uint8_t* indices, size_t count, const uint8_t (*dac)[3]) {
  if (count == 0) return 0;
  // Counting uses first means each palette entry is converted once, weighted by its pixels: 64,000
  // pixels cost 64,000 increments and at most 256 sums.
  std::array<size_t, 256> uses{};
  for (size_t i = 0; i < count; ++i) ++uses[indices[i]];
  const std::array<double, 256>& lin = linearOf8Bit();
  double sum = 0;
  for (size_t e = 0; e < 256; ++e)
    if (uses[e])
      sum += static_cast<double>(uses[e]) * (0.2126 * lin[expand6to8(dac[e][0])] + 0.7152 * lin[expand6to8(dac[e][1])] +
                                             0.0722 * lin[expand6to8(dac[e][2])]);
  return sum / static_cast<double>(count);
}

// Only a move against the last direction counts; before the first change either does. With a low
// of 0.2, a level of 0.35 is a rise, while from a low of 0.85 even 1.0 is none, as its darker side
// is not below 0.8.
int TransitionTracker::changeTo(double level) const {
  if (!started_) return 0;
  if (direction_ <= 0 && level >= low_ + kFlashStep && low_ < kFlashDarkLimit) return +1;
  if (direction_ >= 0 && level <= high_ - kFlashStep && level < kFlashDarkLimit) return -1;
  return 0;
}

std::optional<LuminanceChange> TransitionTracker::changeAt(double level, int64_t timeNs) const {
  const int change = changeTo(level);
  if (change == 0) return std::nullopt;
  // A rise leaves the low, a fall the high.
  return LuminanceChange{change > 0 ? lowAtNs_ : highAtNs_, timeNs};
}

std::optional<int64_t> TransitionTracker::startFixedBy(double level) const {
  if (!started_) return std::nullopt;
  // After a rise the next change is a fall from the high; after a fall a
  // rise from the low; before the first, either.
  std::optional<int64_t> start;
  if (direction_ >= 0 && level < high_) start = highAtNs_;
  if (direction_ <= 0 && level > low_) start = start ? std::min(*start, lowAtNs_) : lowAtNs_;
  return start;
}

std::optional<LuminanceChange> TransitionTracker::add(double level, int64_t timeNs) {
  const int direction = changeTo(level);
  const std::optional<LuminanceChange> change = changeAt(level, timeNs);
  if (!started_ || change) {
    started_ = true;
    direction_ = change ? direction : direction_;
    // The completing picture becomes both extremes. After a rise to 0.5, a level of 0.7 lifts the
    // high, and 0.55 is then a fall measured from 0.7.
    low_ = high_ = level;
    lowAtNs_ = highAtNs_ = timeNs;
    return change;
  }
  // Equality counts too, so a level that is held moves the time forward to the last moment at the
  // extreme.
  if (level <= low_) {
    low_ = level;
    lowAtNs_ = timeNs;
  }
  if (level >= high_) {
    high_ = level;
    highAtNs_ = timeNs;
  }
  return std::nullopt;
}

int ChangeWindows::mostInAnySecondWith(const LuminanceChange& extra) const {
  const auto inWindow = [](const LuminanceChange& c, int64_t from) {
    // Half open: moments exactly one second apart never share a window.
    const auto in = [from](int64_t t) { return t >= from && t < from + kFlashWindowNs; };
    return in(c.startNs) || in(c.endNs);
  };
  // The most is reached in a window that begins at an end of a change.
  int most = 0;
  const auto countFrom = [&](int64_t from) {
    int count = inWindow(extra, from) ? 1 : 0;
    for (const LuminanceChange& c : changes_) count += inWindow(c, from);
    most = std::max(most, count);
  };
  // Sliding a window's start forward to the first end it holds loses no change, so these starts
  // suffice.
  countFrom(extra.startNs);
  countFrom(extra.endNs);
  for (const LuminanceChange& c : changes_) {
    countFrom(c.startNs);
    countFrom(c.endNs);
  }
  return most;
}

void ChangeWindows::add(const LuminanceChange& change) {
  // Changes must arrive in time order. The new one can't meet the loop's own test, so the deque is
  // never emptied here.
  changes_.push_back(change);
  // A change to come begins no earlier than this one ends.
  while (changes_.front().endNs < change.endNs - kFlashWindowNs) changes_.pop_front();
}

void FlashCounter::add(double level, int64_t timeNs) {
  const std::optional<LuminanceChange> change = tracker_.add(level, timeNs);
  if (!change) return;
  // Counted before the change is stored, or it would count twice.
  const int changes = windows_.mostInAnySecondWith(*change);
  windows_.add(*change);
  if (changes > maxChanges_) {
    maxChanges_ = changes;
    worstEndNs_ = timeNs;
  }
}

bool FlashLimiter::admit(double level, int64_t timeNs) {
  constexpr int kMostChanges = 2 * kFlashesPerSecond;
  const std::optional<LuminanceChange> change = tracker_.changeAt(level, timeNs);
  // The first picture yields neither value and is admitted, so shownLevel_ is set before a refusal
  // reads it.
  const std::optional<int64_t> fixedStart = change ? std::nullopt : tracker_.startFixedBy(level);
  // With six changes already in a window, a seventh is refused. A level just off the extreme is
  // probed with a zero-length change at the fixed start, as its end is not yet known.
  const bool refused = change ? windows_.mostInAnySecondWith(*change) > kMostChanges
                              : fixedStart && windows_.mostInAnySecondWith({*fixedStart, *fixedStart}) > kMostChanges;
  if (refused) {
    // The picture admitted last is shown again, at this moment.
    tracker_.add(shownLevel_, timeNs);
    return false;
  }
  if (change) windows_.add(*change);
  tracker_.add(level, timeNs);
  shownLevel_ = level;
  return true;
}

}  // namespace vantrel
