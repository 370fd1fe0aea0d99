// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where a display's refreshes begin, learnt from presents that waited for
// its vertical sync: each came back as a refresh began. The estimate moves
// an eighth of the way to each such moment, on the grid of the display's
// period, so it follows a display a little off its stated rate and a
// present that came back late for another reason (the drawing itself, a
// busy machine) moves it only a little: the cadence stays even.
#include <cstdint>
#include <optional>

namespace vantrel {

class RefreshPhase {
 public:
  explicit RefreshPhase(int64_t periodNs) : period_(periodNs) {}

  // A present that waited came back at (steady-clock) time `ns`.
  void waitedUntil(int64_t ns) {
    if (!known_) {
      start_ = ns;
      known_ = true;
      return;
    }
    // The moment's distance from the nearest refresh start of the estimate;
    // that start, moved, is kept, so a period a little off the display's
    // own adds up over one gap between presents only.
    int64_t off = (ns - start_) % period_;
    if (off < 0) off += period_;
    if (off >= period_ / 2) off -= period_;
    start_ = ns - off + off / kFollow;
  }
  // A moment at which a refresh begins; none before any present waited.
  std::optional<int64_t> refreshStartNs() const { return known_ ? std::optional(start_) : std::nullopt; }

 private:
  static constexpr int64_t kFollow = 8;
  int64_t period_;
  int64_t start_ = 0;
  bool known_ = false;
};

}  // namespace vantrel
