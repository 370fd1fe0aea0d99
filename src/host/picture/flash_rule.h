// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The general-flash rule for people with photosensitive epilepsy, applied to
// the pictures a host presents: a flash is a pair of opposing changes of the
// picture's mean relative luminance by at least 0.1, where the darker side
// of each change is below 0.8; no one-second window may hold more than three.
//
// FlashCounter measures a run of presented pictures against the rule;
// FlashLimiter decides, picture by picture, whether presenting the next one
// keeps the rule, so that a host can hold the picture it shows instead.
#include <cstddef>
#include <cstdint>
#include <deque>

namespace vantrel {

inline constexpr double kFlashStep = 0.1;       // smallest change that counts
inline constexpr double kFlashDarkLimit = 0.8;  // the darker side must be below this
inline constexpr int kFlashesPerSecond = 3;     // the most the rule allows
inline constexpr int64_t kFlashWindowNs = 1'000'000'000;

// Mean relative luminance (0..1) of 0xFFRRGGBB pixels, sRGB decoded.
double meanRelativeLuminance(const uint32_t* pixels, size_t count);
// The same for palette pictures: indices through 256 six-bit DAC entries.
double meanRelativeLuminance(const uint8_t* indices, size_t count, const uint8_t (*dac)[3]);

// Finds the changes of a luminance sequence: each change is a move of at
// least kFlashStep away from the extreme reached since the change before,
// in the opposite direction to it.
class TransitionTracker {
 public:
  // Whether luminance `level` after the sequence so far would be a change.
  bool wouldChange(double level) const { return changeTo(level) != 0; }
  // Appends `level`; true when it is a change.
  bool add(double level);

 private:
  int changeTo(double level) const;  // +1 a rise, -1 a fall, 0 no change

  bool started_ = false;
  int direction_ = 0;          // +1 after a rise, -1 after a fall, 0 before the first change
  double low_ = 0, high_ = 0;  // extremes since the last change (both before the first)
};

// Counts flashes over a presented sequence: the most changes in any window
// of one second, halved (two opposing changes make one flash).
class FlashCounter {
 public:
  void add(double level, int64_t timeNs);
  int maxFlashesPerSecond() const { return maxChanges_ / 2; }
  // When the window with the most flashes ended (the first such window).
  int64_t worstWindowEndNs() const { return worstEndNs_; }

 private:
  TransitionTracker tracker_;
  std::deque<int64_t> changes_;  // times of the changes in the last second
  int maxChanges_ = 0;
  int64_t worstEndNs_ = 0;
};

// Admits a picture for presenting only if the presented sequence then keeps
// the rule; a host that is refused keeps showing the picture it admitted last.
class FlashLimiter {
 public:
  bool admit(double level, int64_t timeNs);

 private:
  TransitionTracker tracker_;
  std::deque<int64_t> changes_;
};

}  // namespace vantrel
