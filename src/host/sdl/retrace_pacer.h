// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// When the live host wakes up, and whether it presents then. A window shows
// a new picture at each retrace of the 70.0863 Hz clock, in every loop of
// the show alike: after a drawn frame (the show waits for the retrace) and
// in loops that poll without waiting (the menu, scene 1's waiting passes),
// where the host wakes once just before each retrace so the show can look
// at the music, and once at the retrace to present. Nothing wakes in
// between, and events are pumped only with a present.
#include <cstdint>

namespace vantrel {

class RetracePacer {
 public:
  // How long before a retrace a polling loop looks at the music: enough for
  // a pass of the show and the drawing of the frame its answer starts.
  static constexpr int64_t kPollLeadNs = 2'000'000;
  // How late a present may come after its retrace: 4 ms keeps presents at
  // least 10 ms apart (a period is 14.27 ms).
  static constexpr int64_t kLateLimitNs = 4'000'000;

  struct Wake {
    int64_t atNs;         // show time to sleep until (at most now)
    bool present;         // present then, as the picture of `retrace`
    int64_t retrace;
  };

  // A loop that polls: at show time `nowNs`, the next wake.
  Wake idle(int64_t nowNs);
  // A drawn frame: it is presented at the coming retrace, which the show
  // then goes on from.
  Wake waitRetrace(int64_t nowNs);

 private:
  int64_t presented_ = -1;  // the last retrace presented
};

}  // namespace vantrel
