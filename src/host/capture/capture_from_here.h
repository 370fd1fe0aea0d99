// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A capture of a run that starts in the middle of the show (--start): the
// first retrace it sees becomes its retrace 0 and the clock is counted from
// there, so a video begins with that picture and its sound in step.
#include <optional>

#include "host/capture_sink.h"

namespace vantrel {

class CaptureFromHere : public CaptureSink {
 public:
  explicit CaptureFromHere(CaptureSink& inner) : inner_(inner) {}

  void frame(int64_t retrace, const Frame& picture) override {
    if (!first_) {
      first_ = retrace;
      // The music came before the first picture; it is placed now that
      // the start of the clock is known.
      if (music_) inner_.audioStarted(music_->clockNs - retraceStartNs(retrace), music_->format);
    }
    inner_.frame(retrace - *first_, picture);
  }
  void audio(const int16_t* samples, size_t frames, int channels) override { inner_.audio(samples, frames, channels); }
  void audioStarted(int64_t clockNs, const AudioFormat& format) override {
    if (first_)
      inner_.audioStarted(clockNs - retraceStartNs(*first_), format);
    else
      music_ = Music{clockNs, format};
  }

 private:
  struct Music {
    int64_t clockNs;
    AudioFormat format;
  };
  CaptureSink& inner_;
  std::optional<int64_t> first_;
  std::optional<Music> music_;
};

}  // namespace vantrel
