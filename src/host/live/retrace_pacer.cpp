// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/live/retrace_pacer.h"

#include <algorithm>

#include "host/host.h"
#include "host/live/live_clock.h"

namespace vantrel {

RetracePacer::Wake RetracePacer::idle(int64_t nowNs) {
  const int64_t next = nextRetraceAfter(nowNs);
  // A retrace that began a moment ago and shows nothing yet is presented at
  // once; one that is older is left out, so that two presents are never
  // closer than a period less kLateLimitNs.
  if (next - 1 > presented_ && nowNs - retraceStartNs(next - 1) < kLateLimitNs && nowNs >= earliestPresent()) {
    presented_ = next - 1;
    return {.atNs = nowNs, .present = true, .retrace = presented_};
  }
  const int64_t pollAt = retraceStartNs(next) - kPollLeadNs;
  if (nowNs < pollAt) return {.atNs = pollAt, .present = false, .retrace = presented_};
  presented_ = next;
  return {.atNs = std::max(retraceStartNs(next), earliestPresent()), .present = true, .retrace = next};
}

RetracePacer::Wake RetracePacer::waitRetrace(int64_t nowNs) {
  const int64_t coming = nextRetraceAfter(nowNs);
  // The retrace after the last one shown, however late the show comes to
  // it, unless it lies so far back that catching up would take seconds.
  const int64_t next = presented_ + 1;
  const bool tooFarBehind = presented_ >= 0 && next < coming - kMostRetracesBehind;
  presented_ = presented_ < 0 || tooFarBehind ? coming : std::min(next, coming);
  return {.atNs = std::max(retraceStartNs(presented_), earliestPresent()),
          .present = true,
          .retrace = presented_,
          .leftOut = tooFarBehind ? coming - next : 0};
}

}  // namespace vantrel
