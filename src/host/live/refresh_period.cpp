// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/live/refresh_period.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vantrel {
namespace {

// The rates a display can have: from below a film's 24 Hz to above the
// fastest gaming panels.
constexpr int64_t kShortestPeriodNs = 1'000'000'000 / 500;
constexpr int64_t kLongestPeriodNs = 1'000'000'000 / 23;
// How far a gap may stray from the typical one and still count as one
// refresh, and how many of the gaps must.
constexpr int64_t kAgreeingPart = 16;  // within 1/16 of the period
constexpr size_t kLeastGaps = 8;

}  // namespace

std::optional<int64_t> refreshPeriodFromPresents(std::span<const int64_t> returnedNs) {
  if (returnedNs.size() < kLeastGaps + 1) return std::nullopt;
  std::vector<int64_t> gaps;
  for (size_t i = 1; i < returnedNs.size(); ++i) gaps.push_back(returnedNs[i] - returnedNs[i - 1]);
  std::vector<int64_t> sorted = gaps;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  const int64_t typical = sorted[sorted.size() / 2];
  if (typical < kShortestPeriodNs || typical > kLongestPeriodNs) return std::nullopt;
  // The period is the mean of the gaps that agree: the median alone keeps
  // the clock's jitter of a single gap.
  int64_t sum = 0;
  size_t agreeing = 0;
  for (const int64_t gap : gaps) {
    if (std::abs(gap - typical) > typical / kAgreeingPart) continue;
    sum += gap;
    ++agreeing;
  }
  if (agreeing * 4 < gaps.size() * 3) return std::nullopt;
  return sum / static_cast<int64_t>(agreeing);
}

}  // namespace vantrel
