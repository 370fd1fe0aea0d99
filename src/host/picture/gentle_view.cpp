// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/gentle_view.h"

#include "host/picture/screen_renderer.h"

namespace vantrel {

double pictureLuminance(const Frame& picture) {
  if (picture.mode == FrameMode::Graphics) {
    uint8_t dac[256][3];
    for (size_t e = 0; e < 256; ++e)
      for (size_t c = 0; c < 3; ++c) dac[e][c] = picture.dac[e][c];
    return meanRelativeLuminance(picture.indices.data(), picture.indices.size(), dac);
  }
  // Text screens are few and slow to change: render them as shown.
  thread_local RgbFrame text;
  renderScreen(picture, 0, text);
  return meanRelativeLuminance(text.pixels.data(), text.pixels.size());
}

const Frame& GentleView::pass(const Frame& next, int64_t timeNs) {
  if (!limiter_.admit(pictureLuminance(next), timeNs) && !held_.empty()) return held_.frame();
  held_.hold(next);
  return next;
}

}  // namespace vantrel
