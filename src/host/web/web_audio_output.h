// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Sound through WebAudio: the host renders the music a little ahead and
// schedules it in blocks on the page's audio context, from the show's own
// thread; the audible position is read from the context's output timestamp.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/host.h"
#include "host/live/audible_sample_ahead.h"

namespace vantrel {

class WebAudioOutput {
 public:
  ~WebAudioOutput() { close(); }

  // Opens an audio context at the format's rate; false when the browser has
  // none to give. The first block handed over is sample `firstSample` of the
  // music (a run that goes on from a seek).
  bool open(const AudioFormat& format, AudioSource& source, uint64_t firstSample = 0);
  void close();
  // The page keeps no device playing on: releasing is closing.
  void release() { close(); }
  bool isOpen() const { return source_ != nullptr; }
  // Whether the browser lets the context play (it may hold it suspended).
  bool running() const;
  // Keeps the scheduled sound ahead of the output; called at every retrace
  // wait and idle step.
  void topUp();
  void pause(bool paused);
  // The sample that reaches the speakers at show time `showNs` (now or a
  // little ahead), the clock standing at `nowNs`.
  uint64_t audibleSampleAt(int64_t showNs, int64_t nowNs) const;
  // The wall time (performance time in ns) at which the first sample handed
  // over reaches the speakers; none until the context schedules it.
  std::optional<int64_t> firstSampleHeardWallNs() const;

 private:
  AudioSource* source_ = nullptr;
  int channels_ = 2;
  int sampleRate_ = 44100;
  std::vector<int16_t> block_;
  mutable AudibleSampleAhead ahead_;
};

}  // namespace vantrel
