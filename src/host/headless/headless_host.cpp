#include "host/headless/headless_host.h"

#include <algorithm>

#include "host/stop_signals.h"

namespace vantrel {
namespace {

// A tick is 1/700,863,000 s: a retrace period is 10^7 ticks, 1 ms is
// 700,863 ticks.
constexpr int64_t kTicksPerSecond = kRefreshNumerator * 1000;
constexpr int64_t kTicksPerRetrace = kRefreshDenominator * 1000;
static_assert(kIdlePollNs * kTicksPerSecond % 1'000'000'000 == 0, "an idle step must be whole ticks");
constexpr int64_t kTicksPerIdle = kIdlePollNs * kTicksPerSecond / 1'000'000'000;

// floor(ticks * perSecond / kTicksPerSecond) without overflow for any run.
int64_t ticksIn(int64_t ticks, int64_t perSecond) {
  return ticks / kTicksPerSecond * perSecond + ticks % kTicksPerSecond * perSecond / kTicksPerSecond;
}

}  // namespace

int64_t HeadlessHost::nowNs() const { return ticksIn(ticks_, 1'000'000'000); }

void HeadlessHost::waitRetrace(const Frame& picture, KeySink&) {
  throwIfStopRequested();
  for (CaptureSink* sink : sinks_) sink->frame(retraces_, picture);
  // The next retrace that starts after now.
  retraces_ = ticks_ / kTicksPerRetrace + 1;
  advanceTo(retraces_ * kTicksPerRetrace);
}

void HeadlessHost::idle(const Frame&, KeySink&) {
  // Waiting passes present nothing, so they look for a stop here too.
  throwIfStopRequested();
  advanceTo(ticks_ + kTicksPerIdle);
}

bool HeadlessHost::startAudio(const AudioFormat& format, AudioSource& source) {
  format_ = format;
  source_ = &source;
  samplesPulled_ = 0;
  // The music starts now: its sample 0 plays at this moment of the clock.
  startTicks_ = ticks_;
  for (CaptureSink* sink : sinks_) sink->audioStarted(nowNs(), format_);
  return true;
}

void HeadlessHost::stopAudio() { source_ = nullptr; }

void HeadlessHost::advanceTo(int64_t ticks) {
  ticks_ = ticks;
  if (!source_) return;
  const auto due = static_cast<uint64_t>(ticksIn(ticks_ - startTicks_, format_.sampleRate));
  while (samplesPulled_ < due) {
    const size_t frames = static_cast<size_t>(std::min<uint64_t>(due - samplesPulled_, 4096));
    block_.resize(frames * static_cast<size_t>(format_.channels));
    source_->render(block_.data(), frames);
    samplesPulled_ += frames;
    if (format_.audible)
      for (CaptureSink* sink : sinks_) sink->audio(block_.data(), frames, format_.channels);
  }
}

}  // namespace vantrel
