// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/retrace_pacer.h"

#include "host/host.h"
#include "host/live_clock.h"

namespace vantrel {

RetracePacer::Wake RetracePacer::idle(int64_t nowNs) {
  const int64_t next = nextRetraceAfter(nowNs);
  // A retrace that began a moment ago and shows nothing yet is presented at
  // once; one that is older is left out, so that two presents are never
  // closer than a period less kLateLimitNs.
  if (next - 1 > presented_ && nowNs - retraceStartNs(next - 1) < kLateLimitNs) {
    presented_ = next - 1;
    return {.atNs = nowNs, .present = true, .retrace = presented_};
  }
  const int64_t pollAt = retraceStartNs(next) - kPollLeadNs;
  if (nowNs < pollAt) return {.atNs = pollAt, .present = false, .retrace = presented_};
  presented_ = next;
  return {.atNs = retraceStartNs(next), .present = true, .retrace = next};
}

RetracePacer::Wake RetracePacer::waitRetrace(int64_t nowNs) {
  presented_ = nextRetraceAfter(nowNs);
  return {.atNs = retraceStartNs(presented_), .present = true, .retrace = presented_};
}

}  // namespace vantrel
