// SPDX-License-Identifier: GPL-2.0-or-later
// The count of a video's frames that the progress line shows is the count
// the resampling capture hands the recorder, at every rate and length.
#include "host/capture/display_timing.h"

#include <gtest/gtest.h>

#include "display/vga.h"

namespace vantrel {
namespace {

class CountingSink : public CaptureSink {
 public:
  void frame(int64_t, const Frame&) override { ++frames; }
  void audio(const int16_t*, size_t, int) override {}
  int64_t frames = 0;
};

TEST(DisplayTiming, OutputFramesOfCountsWhatTheResampleHandsOn) {
  const Vga vga;
  for (const FrameRate rate : {FrameRate{60, 1}, FrameRate{50, 1}, FrameRate{kRefreshNumerator, kRefreshDenominator}}) {
    CountingSink counted;
    DisplayTimingResample resample(counted, rate);
    EXPECT_EQ(outputFramesOf(0, rate), 0) << rate.numerator;
    for (int64_t retrace = 0; retrace < 3000; ++retrace) {
      resample.frame(retrace, vga.frame());
      ASSERT_EQ(outputFramesOf(retrace + 1, rate), counted.frames) << rate.numerator << " fps, " << retrace + 1;
    }
  }
}

}  // namespace
}  // namespace vantrel
