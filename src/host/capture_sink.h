// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Receives what a host shows and plays without a window: every presented
// picture with its retrace number, and every block of rendered audio.
#include <cstddef>
#include <cstdint>

#include "host/frame.h"
#include "host/host.h"

namespace vantrel {

class CaptureSink {
 public:
  virtual ~CaptureSink() = default;
  virtual void frame(int64_t retrace, const Frame& picture) = 0;
  virtual void audio(const int16_t* samples, size_t frames, int channels) = 0;
  // The music starts: its sample 0 plays at clockNs, in this format (also
  // when not audible). A recording needs it to put the sound on the
  // picture's timeline; other sinks ignore it.
  virtual void audioStarted(int64_t /*clockNs*/, const AudioFormat& /*format*/) {}
};

}  // namespace vantrel
