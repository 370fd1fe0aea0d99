// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// --gentle: what a host presents when the viewer asked for fewer flashes.
// Each picture passes only if presenting it keeps the general-flash rule
// (see flash_rule.h); otherwise the picture that passed last is shown
// again. Only the presented picture is held: the show, its frame buffer and
// DAC, dumps and traces go on as they are.
#include <cstdint>

#include "host/frame.h"
#include "host/picture/flash_rule.h"
#include "host/picture/frame_copy.h"

namespace vantrel {

// The mean relative luminance of a picture as the monitor shows it.
double pictureLuminance(const Frame& picture);

class GentleView {
 public:
  // What to present at show time `timeNs` in place of `next`: `next` itself,
  // or a copy of the picture that passed last. Valid until the next call.
  const Frame& pass(const Frame& next, int64_t timeNs);

 private:
  FlashLimiter limiter_;
  FrameCopy held_;
};

}  // namespace vantrel
