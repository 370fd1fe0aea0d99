/*
 * Renders sound on demand: clock time becomes a sample count since start(), and the source is run
 * until that many frames are pulled.
 */
#include "host/audio_pull.h"

#include <algorithm>

namespace vantrel {

void AudioPull::start(const AudioFormat& format, AudioSource& source, int64_t nowNs) {
  format_ = format;
  source_ = &source;
  startNs_ = nowNs;
  pulled_ = 0;
}

uint64_t AudioPull::sampleAt(int64_t showNs) const {
  if (!source_) return pulled_;
  if (showNs <= startNs_) return 0;
  // Counted from the start each time, so rounding down never adds up.
  return static_cast<uint64_t>((showNs - startNs_) * format_.sampleRate / 1'000'000'000);
}

void AudioPull::pullUntil(int64_t nowNs, const BlockSink& sink) { pullTo(sampleAt(nowNs), sink); }

void AudioPull::pullTo(uint64_t due, const BlockSink& sink) {
  if (!source_) return;
  // With 10,000 frames due the blocks are 4096, 4096 and 1808; a due already reached renders
  // nothing.
  while (pulled_ < due) {
    const size_t frames = static_cast<size_t>(std::min<uint64_t>(due - pulled_, 4096));
    block_.resize(frames * static_cast<size_t>(format_.channels));
    source_->render(block_.data(), frames);
    pulled_ += frames;
    if (sink) sink(block_.data(), frames, format_.channels);
  }
}

}  // namespace vantrel
