// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Pulls an audio source at the pace of a clock: the samples the clock has
// made due are rendered in blocks and handed on, or dropped, so the music's
// position moves as if a device were playing it. The headless host pulls
// through it on its virtual clock, the live hosts when there is no device.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/host.h"

namespace vantrel {

class AudioPull {
 public:
  using BlockSink = std::function<void(const int16_t* samples, size_t frames, int channels)>;

  // The music's sample 0 is due at `startNs`; `pulled` samples of it were
  // pulled before (by another host, when a replayed run is taken over).
  void start(const AudioFormat& format, AudioSource& source, int64_t startNs = 0, uint64_t pulled = 0);
  void stop() {
    source_ = nullptr;
    lastWords_.clear();
  }
  // Lets go of the source as stop() does, but first takes its next 10 ms (a
  // stopped engine's fade to silence) and hands them on as they fall due,
  // as a sound device would play out what it was given last.
  void release();
  // Renders every sample due by `nowNs` at the format's rate.
  void pullUntil(int64_t nowNs, const BlockSink& sink = {});
  // Renders the samples before sample `due`, counted from the start, in
  // blocks of at most 4096 frames, each handed to `sink` when there is one.
  void pullTo(uint64_t due, const BlockSink& sink = {});

  // Something is left to pull: a source, or what a released one gave last.
  bool running() const { return source_ != nullptr || lastWordsUsed_ < lastWords_.size(); }
  AudioSource* source() const { return source_; }
  uint64_t samplesPulled() const { return pulled_; }
  // The sample due at a show time (the one a device would be playing).
  uint64_t sampleAt(int64_t showNs) const;
  const AudioFormat& format() const { return format_; }

 private:
  AudioSource* source_ = nullptr;
  AudioFormat format_;
  int64_t startNs_ = 0;
  uint64_t pulled_ = 0;
  std::vector<int16_t> block_;
  std::vector<int16_t> lastWords_;
  size_t lastWordsUsed_ = 0;  // samples
};

}  // namespace vantrel
