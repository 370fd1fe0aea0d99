#pragma once
// Ctrl+C (or SIGTERM) in a headless run: the run stops at the next
// presented picture by unwinding, so the music engine shuts down and a
// recording in progress is thrown away instead of left half written.
#include "host/capture_sink.h"

namespace vantrel {

class InterruptStop : public CaptureSink {
 public:
  InterruptStop();  // installs the signal handlers
  // Throws ProgramEnd (status 130, "interrupted") once a signal came.
  void frame(int64_t retrace, const Frame& picture) override;
  void audio(const int16_t*, size_t, int) override {}
};

}  // namespace vantrel
