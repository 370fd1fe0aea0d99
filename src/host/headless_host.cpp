/*
 * Runs a show on a virtual clock that moves only when the show waits for a retrace or idles. Both
 * moves go through one method, which renders the music due by the new time.
 */
#include "host/headless_host.h"

#include <algorithm>

namespace vantrel {

void HeadlessHost::waitRetrace(const Vga& screen, Keyboard&) {
  for (CaptureSink* sink : sinks_) sink->frame(retraces_, screen);
  // The next retrace that starts after now.
  int64_t next = nowNs_ * kRefreshNumerator / (kRefreshDenominator * 1'000'000'000) + 1;
  while (retraceStartNs(next) <= nowNs_) ++next;
  retraces_ = next;
  advanceTo(retraceStartNs(next));
}

void HeadlessHost::idle(const Vga&, Keyboard&) { advanceTo(nowNs_ + kIdlePollNs); }

bool HeadlessHost::startAudio(const AudioFormat& format, AudioSource& source) {
  format_ = format;
  source_ = &source;
  samplesPulled_ = 0;
  // The music starts now: its sample 0 plays at this moment of the clock.
  startNs_ = nowNs_;
  return true;
}

void HeadlessHost::stopAudio() { source_ = nullptr; }

void HeadlessHost::advanceTo(int64_t ns) {
  nowNs_ = ns;
  if (!source_) return;
  // Counted from the music's start, so rounding down does not add up over calls: at 44,100 Hz, 1
  // ms gives 44 samples and 10 ms gives 441.
  const auto due = static_cast<uint64_t>((nowNs_ - startNs_) * format_.sampleRate / 1'000'000'000);
  while (samplesPulled_ < due) {
    const size_t frames = static_cast<size_t>(std::min<uint64_t>(due - samplesPulled_, 4096));
    block_.resize(frames * static_cast<size_t>(format_.channels));
    // Rendered even when inaudible, so the source keeps pace with the clock.
    source_->render(block_.data(), frames);
    samplesPulled_ += frames;
    if (format_.audible)
      for (CaptureSink* sink : sinks_) sink->audio(block_.data(), frames, format_.channels);
  }
}

}  // namespace vantrel
