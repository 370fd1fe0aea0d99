// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/capture/display_timing.h"

namespace vantrel {

int64_t retraceShownBy(int64_t outputFrame, FrameRate output) {
  // (k + 1/2) / F seconds, in retraces of kRefreshNumerator /
  // kRefreshDenominator a second, rounded down.
  return (2 * outputFrame + 1) * kRefreshNumerator * output.denominator / (2 * kRefreshDenominator * output.numerator);
}

int64_t outputFramesOf(int64_t retraces, FrameRate output) {
  // Frames k with retraceShownBy(k) < retraces, that is with
  // (2k + 1) * N * d < 2 * D * n * retraces for the rates N/D and n/d.
  const int64_t step = 2 * kRefreshNumerator * output.denominator;
  const int64_t bound = 2 * kRefreshDenominator * output.numerator * retraces - kRefreshNumerator * output.denominator;
  return bound <= 0 ? 0 : (bound - 1) / step + 1;
}

int64_t outputFrameStartNs(int64_t outputFrame, FrameRate output) {
  return outputFrame * output.denominator * 1'000'000'000 / output.numerator;
}

void DisplayTimingResample::frame(int64_t retrace, const Frame& picture) {
  // Frames whose middle fell between the last picture and this one show
  // the last picture (a loop that polls without waiting showed nothing
  // new); before the first picture there is none but this one.
  while (retraceShownBy(next_, output_) < retrace) inner_.frame(next_++, last_.empty() ? picture : last_.frame());
  while (retraceShownBy(next_, output_) == retrace) inner_.frame(next_++, picture);
  last_.hold(picture);
}

}  // namespace vantrel
