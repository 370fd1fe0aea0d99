// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/live/audio_pull.h"

#include <algorithm>

namespace vantrel {

// Pulling goes on from `pulled`, so samples another host already took are not rendered again; the
// tail of an earlier release is dropped.
void AudioPull::start(const AudioFormat& format, AudioSource& source, int64_t startNs, uint64_t pulled) {
  format_ = format;
  source_ = &source;
  startNs_ = startNs;
  pulled_ = pulled;
  lastWords_.clear();
  lastWordsUsed_ = 0;
}

// Renders the tail at once, while the source is still held; clearing source_ then switches pullTo
// to lastWords_. A second call returns early and keeps the tail.
void AudioPull::release() {
  if (!source_) return;
  const auto frames = static_cast<size_t>(format_.sampleRate / 100);
  lastWords_.assign(frames * static_cast<size_t>(format_.channels), 0);
  lastWordsUsed_ = 0;
  source_->render(lastWords_.data(), frames);
  source_ = nullptr;
}

uint64_t AudioPull::sampleAt(int64_t showNs) const {
  if (!source_) return pulled_;
  // Also keeps a negative difference out of the unsigned cast below.
  if (showNs <= startNs_) return 0;
  return static_cast<uint64_t>((showNs - startNs_) * format_.sampleRate / 1'000'000'000);
}

void AudioPull::pullUntil(int64_t nowNs, const BlockSink& sink) { pullTo(sampleAt(nowNs), sink); }

void AudioPull::pullTo(uint64_t due, const BlockSink& sink) {
  if (!source_) {
    const auto channels = static_cast<size_t>(format_.channels);
    const size_t left = (lastWords_.size() - lastWordsUsed_) / channels;
    // A `due` behind pulled_ gives 0 frames instead of wrapping the unsigned difference.
    const auto frames = static_cast<size_t>(std::min<uint64_t>(due > pulled_ ? due - pulled_ : 0, left));
    if (frames == 0) return;
    if (sink) sink(lastWords_.data() + lastWordsUsed_, frames, format_.channels);
    lastWordsUsed_ += frames * channels;
    pulled_ += frames;
    return;
  }
  while (pulled_ < due) {
    // With 10000 samples due from 0, the blocks are 4096, 4096 and 1808 frames.
    const size_t frames = static_cast<size_t>(std::min<uint64_t>(due - pulled_, 4096));
    block_.resize(frames * static_cast<size_t>(format_.channels));
    source_->render(block_.data(), frames);
    pulled_ += frames;
    if (sink) sink(block_.data(), frames, format_.channels);
  }
}

}  // namespace vantrel
