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

// Built on the first call and kept, so the pixel loops look values up instead of calling pow.
const std::array<double, 256>& linearOf8Bit() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int v = 0; v < 256; ++v) t[static_cast<size_t>(v)] = linear(v / 255.0);
    return t;
  }();
  return table;
}

}  // namespace

// Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the top byte is ignored.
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
  // Counting the uses first means the weighted sum runs once per colour in use, not once per
  // pixel.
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

// Gives +1 for a rise, -1 for a fall and 0 for neither. After a rise only a fall counts, and the
// reverse; direction 0 allows both. The darker end of the step must lie below kFlashDarkLimit.
int TransitionTracker::changeTo(double level) const {
  if (!started_) return 0;
  if (direction_ <= 0 && level >= low_ + kFlashStep && low_ < kFlashDarkLimit) return +1;
  if (direction_ >= 0 && level <= high_ - kFlashStep && level < kFlashDarkLimit) return -1;
  return 0;
}

bool TransitionTracker::add(double level) {
  const int change = changeTo(level);
  if (!started_ || change != 0) {
    started_ = true;
    direction_ = change != 0 ? change : direction_;
    // Both extremes restart at the new level, so the next change is measured from the furthest
    // point reached since this one.
    low_ = high_ = level;
    return change != 0;
  }
  // Widening the range lets a slow ramp of small steps add up to one change.
  low_ = std::min(low_, level);
  high_ = std::max(high_, level);
  return false;
}

void FlashCounter::add(double level, int64_t timeNs) {
  if (!tracker_.add(level)) return;
  // Pushed before the old entries are dropped, so the loop below meets an entry inside the window
  // and cannot empty the queue.
  changes_.push_back(timeNs);
  while (changes_.front() <= timeNs - kFlashWindowNs) changes_.pop_front();
  // Strictly greater, so the earliest of equally bad windows is the one kept.
  if (static_cast<int>(changes_.size()) > maxChanges_) {
    maxChanges_ = static_cast<int>(changes_.size());
    worstEndNs_ = timeNs;
  }
}

bool FlashLimiter::admit(double level, int64_t timeNs) {
  if (tracker_.wouldChange(level)) {
    while (!changes_.empty() && changes_.front() <= timeNs - kFlashWindowNs) changes_.pop_front();
    // Seven changes hold three pairs and half of a fourth: still three flashes.
    if (static_cast<int>(changes_.size()) >= 2 * kFlashesPerSecond + 1) return false;
    changes_.push_back(timeNs);
  }
  // Reached only by admitted levels: a refused one leaves the tracker as it was, and the next is
  // compared with what was last admitted.
  tracker_.add(level);
  return true;
}

}  // namespace vantrel
