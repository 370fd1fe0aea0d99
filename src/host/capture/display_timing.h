// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A capture at another frame rate than the show's 70.0863 retraces a
// second (--fps 60 or 50): each output frame is the picture on the screen
// at the middle of that frame's time on the show's clock, whole, never
// blended. Output frame k is shown from k/F to (k+1)/F seconds, so a
// picture reaches the video within half an output frame of the moment it
// reached the screen, and no error builds up over the show. Pictures that
// no frame's middle falls on are dropped (at 60 a second, one retrace in
// seven); the sound passes unchanged.
#include <cstdint>

#include "host/capture/recording_settings.h"
#include "host/capture_sink.h"
#include "host/picture/frame_copy.h"

namespace vantrel {

// The retrace on the screen at the middle of output frame k.
int64_t retraceShownBy(int64_t outputFrame, FrameRate output);
// How many output frames the first `retraces` pictures fill: those whose
// middle falls on one of them.
int64_t outputFramesOf(int64_t retraces, FrameRate output);
// Where output frame k begins on the clock.
int64_t outputFrameStartNs(int64_t outputFrame, FrameRate output);

class DisplayTimingResample : public CaptureSink {
 public:
  DisplayTimingResample(CaptureSink& inner, FrameRate output) : inner_(inner), output_(output) {}

  // `retrace` counts from the video's start; the sink receives output
  // frame numbers.
  void frame(int64_t retrace, const Frame& picture) override;
  void audio(const int16_t* samples, size_t frames, int channels) override { inner_.audio(samples, frames, channels); }
  void audioStarted(int64_t clockNs, const AudioFormat& format) override { inner_.audioStarted(clockNs, format); }

 private:
  CaptureSink& inner_;
  FrameRate output_;
  int64_t next_ = 0;  // the next output frame
  FrameCopy last_;    // the picture on the screen since the last retrace handed over
};

}  // namespace vantrel
