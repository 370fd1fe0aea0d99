/*
 * Renders the frames that the time since start() calls for beyond those already pulled, and does
 * nothing before start() or after stop().
 */
#include "host/paced_audio_pull.h"

#include <algorithm>

namespace vantrel {

void PacedAudioPull::start(const AudioFormat& format, AudioSource& source, int64_t nowNs) {
  format_ = format;
  source_ = &source;
  startNs_ = nowNs;
  pulled_ = 0;
}

void PacedAudioPull::pullUntil(int64_t nowNs) {
  if (!source_ || nowNs <= startNs_) return;
  // Counted from the start at each call, so rounding never adds up: 10 ms at 44100 Hz make 441
  // frames.
  const auto due = static_cast<uint64_t>((nowNs - startNs_) * format_.sampleRate / 1'000'000'000);
  while (pulled_ < due) {
    const size_t frames = static_cast<size_t>(std::min<uint64_t>(due - pulled_, 4096));
    block_.resize(frames * static_cast<size_t>(format_.channels));
    source_->render(block_.data(), frames);
    pulled_ += frames;
  }
}

}  // namespace vantrel
