// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/dump_range_check.h"

#include <algorithm>

namespace vantrel {

// Sorts each presented retrace as before, inside or after the requested range, keeping the nearest
// one on either side. Once the run is over, those neighbours tell why the range stayed empty.
void DumpRangeCheck::frame(int64_t retrace, const Frame&) {
  if (retrace < first_) {
    lastBefore_ = std::max(lastBefore_.value_or(retrace), retrace);
  } else if (last_ >= 0 && retrace > last_) {
    firstAfter_ = std::min(firstAfter_.value_or(retrace), retrace);
  } else {
    inside_ = true;
  }
}

std::optional<std::string> DumpRangeCheck::nothingDumped() const {
  if (inside_) return std::nullopt;
  std::string line = "--frames " + std::to_string(first_);
  // First 5 gives "5" with last 5, "5-9" with last 9 and "5-" with an open end.
  if (last_ != first_) line += '-';
  if (last_ > first_) line += std::to_string(last_);
  line += ": nothing dumped";
  // Neighbours 99 and 120 are reported as a gap from 100 to 119.
  if (lastBefore_ && firstAfter_)
    return line + ": the show drew no retrace from " + std::to_string(*lastBefore_ + 1) + " to " +
           std::to_string(*firstAfter_ - 1) + " (it waited for the music)";
  if (lastBefore_) return line + ": the show's last retrace is " + std::to_string(*lastBefore_);
  if (firstAfter_) return line + ": the run's first retrace is " + std::to_string(*firstAfter_);
  return line + ": the run drew no retrace";
}

}  // namespace vantrel
