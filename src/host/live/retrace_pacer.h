// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// When the live host wakes up, and whether it presents then. A window shows
// a new picture at each retrace of the 70.0863 Hz clock, in every loop of
// the show alike: after a drawn frame (the show waits for the retrace) and
// in loops that poll without waiting (the menu, scene 1's waiting passes),
// where the host wakes once just before each retrace so the show can look
// at the music, and once at the retrace to present. Nothing wakes in
// between, and events are pumped only with a present. On a busy machine,
// where a sleep ends late or a frame takes longer than a period, a drawn
// frame is still presented at its own retrace, late, and the presents
// after it come at least kLeastGapNs apart until they are on time again:
// no retrace is left out and no two presents come in a burst.
#include <cstdint>

#include "host/host.h"

namespace vantrel {

class RetracePacer {
 public:
  // How long before a retrace a polling loop looks at the music: enough for
  // a pass of the show and the drawing of the frame its answer starts.
  static constexpr int64_t kPollLeadNs = 2'000'000;
  // How late a present may come after its retrace: 4 ms keeps presents at
  // least 10 ms apart (a period is 14.27 ms).
  static constexpr int64_t kLateLimitNs = 4'000'000;
  static constexpr int64_t kLeastGapNs = retraceStartNs(1) - kLateLimitNs;
  // Retraces behind beyond which a drawn frame no longer catches up but is
  // shown at the coming retrace (after a stop of the whole process).
  static constexpr int64_t kMostRetracesBehind = 35;

  struct Wake {
    int64_t atNs;  // show time to sleep until (at most now)
    bool present;  // present then, as the picture of `retrace`
    int64_t retrace;
    int64_t leftOut = 0;  // retraces before `retrace` never presented: the machine fell too far behind
  };

  // A loop that polls: at show time `nowNs`, the next wake.
  Wake idle(int64_t nowNs);
  // A drawn frame: it is presented at the coming retrace, which the show
  // then goes on from.
  Wake waitRetrace(int64_t nowNs);
  // The show time a present really went out at.
  void presented(int64_t nowNs) { lastPresentNs_ = nowNs; }

 private:
  // The earliest show time for the next present.
  int64_t earliestPresent() const { return lastPresentNs_ + kLeastGapNs; }

  int64_t presented_ = -1;  // the last retrace presented
  int64_t lastPresentNs_ = INT64_MIN / 2;
};

}  // namespace vantrel
