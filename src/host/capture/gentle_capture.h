// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// --gentle for a capture: the pictures reach the sink as a window with
// --gentle presents them, the rule counted on the frames the video shows
// at their own times; the sound passes unchanged.
#include "host/capture/display_timing.h"
#include "host/capture_sink.h"
#include "host/picture/gentle_view.h"

namespace vantrel {

class GentleCapture : public CaptureSink {
 public:
  GentleCapture(CaptureSink& inner, FrameRate frames) : inner_(inner), frames_(frames) {}

  void frame(int64_t outputFrame, const Frame& picture) override {
    // A held picture keeps its own pixels, but the panels are this frame's.
    Frame shown = view_.pass(picture, outputFrameStartNs(outputFrame, frames_));
    shown.study = picture.study;
    inner_.frame(outputFrame, shown);
  }
  void audio(const int16_t* samples, size_t frames, int channels) override { inner_.audio(samples, frames, channels); }
  void audioStarted(int64_t clockNs, const AudioFormat& format) override { inner_.audioStarted(clockNs, format); }

 private:
  CaptureSink& inner_;
  FrameRate frames_;
  GentleView view_;
};

}  // namespace vantrel
