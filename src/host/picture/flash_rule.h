// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The general-flash rule for people with photosensitive epilepsy, applied to
// the pictures a host presents: a flash is a pair of opposing changes of the
// picture's mean relative luminance by at least 0.1, where the darker side
// of each change is below 0.8; no one-second window may hold more than
// three, that is more than six changes, wherever each change is taken to
// begin or end.
//
// FlashCounter measures a run of presented pictures against the rule;
// FlashLimiter decides, picture by picture, whether presenting the next one
// keeps the rule, so that a host can hold the picture it shows instead.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace vantrel {

inline constexpr double kFlashStep = 0.1;       // smallest change that counts
inline constexpr double kFlashDarkLimit = 0.8;  // the darker side must be below this
inline constexpr int kFlashesPerSecond = 3;     // the most the rule allows
inline constexpr int64_t kFlashWindowNs = 1'000'000'000;

// Mean relative luminance (0..1) of 0xFFRRGGBB pixels, sRGB decoded.
double meanRelativeLuminance(const uint32_t* pixels, size_t count);
// The same for palette pictures: indices through 256 six-bit DAC entries.
double meanRelativeLuminance(const uint8_t* indices, size_t count, const uint8_t (*dac)[3]);

// One change of the picture's luminance: from the last picture at the
// extreme it leaves to the picture that completes the move (the widest a
// change can be taken to be).
struct LuminanceChange {
  int64_t startNs = 0, endNs = 0;
};

// Finds the changes of a luminance sequence: each change is a move of at
// least kFlashStep away from the extreme reached since the change before,
// in the opposite direction to it.
class TransitionTracker {
 public:
  // The change luminance `level` at `timeNs` after the sequence so far
  // would make, if any.
  std::optional<LuminanceChange> changeAt(double level, int64_t timeNs) const;
  // Appends `level` at `timeNs`; the change it makes, if any.
  std::optional<LuminanceChange> add(double level, int64_t timeNs);
  // Where the next change would begin if `level` came next and were no
  // change: the last moment at the extreme it leaves; nothing when it
  // stays at the extreme (or is a new one).
  std::optional<int64_t> startFixedBy(double level) const;

 private:
  int changeTo(double level) const;  // +1 a rise, -1 a fall, 0 no change

  bool started_ = false;
  int direction_ = 0;                   // +1 after a rise, -1 after a fall, 0 before the first change
  double low_ = 0, high_ = 0;           // extremes since the last change (both before the first)
  int64_t lowAtNs_ = 0, highAtNs_ = 0;  // the last moments at them
};

// The changes of the last seconds, counted as the rule counts them: a
// change is in a one-second window when either of its ends is, so that no
// choice of where a change begins or ends hides one.
class ChangeWindows {
 public:
  // The most changes in any one-second window, with `extra` among them.
  int mostInAnySecondWith(const LuminanceChange& extra) const;
  void add(const LuminanceChange& change);

 private:
  std::deque<LuminanceChange> changes_;  // those that can share a window with a change to come
};

// Counts flashes over a presented sequence: the most changes in any window
// of one second, halved (two opposing changes make one flash).
class FlashCounter {
 public:
  void add(double level, int64_t timeNs);
  int maxChangesPerSecond() const { return maxChanges_; }
  int maxFlashesPerSecond() const { return maxChanges_ / 2; }
  // When the change that made the window with the most changes ended (the
  // first such window).
  int64_t worstWindowEndNs() const { return worstEndNs_; }

 private:
  TransitionTracker tracker_;
  ChangeWindows windows_;
  int maxChanges_ = 0;
  int64_t worstEndNs_ = 0;
};

// Admits a picture for presenting only if the presented sequence then keeps
// the rule: at most 2 x kFlashesPerSecond changes in any one-second window.
// A picture that leaves the extreme is held too while a change begun there
// would be one too many: the change after it would then begin in a full
// second, and could never be shown. A host that is refused keeps
// showing the picture it admitted last, and that is what the limiter then
// counts as shown.
class FlashLimiter {
 public:
  bool admit(double level, int64_t timeNs);

 private:
  TransitionTracker tracker_;
  ChangeWindows windows_;
  double shownLevel_ = 0;
};

}  // namespace vantrel
