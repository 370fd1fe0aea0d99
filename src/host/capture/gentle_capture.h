// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// --gentle for a capture: the pictures reach the sink as a window with
// --gentle presents them; the sound passes unchanged.
#include "host/capture_sink.h"
#include "host/gentle_view.h"

namespace vantrel {

class GentleCapture : public CaptureSink {
 public:
  explicit GentleCapture(CaptureSink& inner) : inner_(inner) {}

  void frame(int64_t retrace, const Frame& picture) override {
    inner_.frame(retrace, view_.pass(picture, retraceStartNs(retrace)));
  }
  void audio(const int16_t* samples, size_t frames, int channels) override { inner_.audio(samples, frames, channels); }
  void audioStarted(int64_t clockNs, const AudioFormat& format) override { inner_.audioStarted(clockNs, format); }

 private:
  CaptureSink& inner_;
  GentleView view_;
};

}  // namespace vantrel
