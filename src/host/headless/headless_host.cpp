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

// The first tick at or after a moment in whole nanoseconds: a moment that
// the clock gave as nanoseconds (rounded down) maps back to its own tick.
int64_t ticksAt(int64_t ns) {
  constexpr int64_t kNsPerMs = 1'000'000;
  constexpr int64_t kTicksPerMs = kTicksPerSecond / 1000;
  return ns / kNsPerMs * kTicksPerMs + (ns % kNsPerMs * kTicksPerMs + kNsPerMs - 1) / kNsPerMs;
}

}  // namespace

int64_t HeadlessHost::nowNs() const { return ticksIn(ticks_, 1'000'000'000); }

uint64_t HeadlessHost::audibleSampleAt(int64_t showNs) const {
  if (!audio_.running()) return audio_.samplesPulled();
  return static_cast<uint64_t>(ticksIn(std::max<int64_t>(ticksAt(showNs) - startTicks_, 0), audio_.format().sampleRate));
}

void HeadlessHost::waitRetrace(const Frame& picture, KeySink&) {
  throwIfStopRequested();
  for (CaptureSink* sink : sinks_) sink->frame(retraces_, picture);
  // The next retrace that starts after now.
  retraces_ = ticks_ / kTicksPerRetrace + 1;
  advanceTo(retraces_ * kTicksPerRetrace);
}

void HeadlessHost::holdLastPicture(const Frame& picture, KeySink& keys) {
  for (int64_t i = 0; i < holdRetraces_; ++i) waitRetrace(picture, keys);
}

void HeadlessHost::idle(const Frame&, KeySink&) {
  // Waiting passes present nothing, so they look for a stop here too.
  throwIfStopRequested();
  advanceTo(ticks_ + kTicksPerIdle);
}

bool HeadlessHost::startAudio(const AudioFormat& format, AudioSource& source) {
  audio_.start(format, source);
  // The music starts now: its sample 0 plays at this moment of the clock.
  startTicks_ = ticks_;
  for (CaptureSink* sink : sinks_) sink->audioStarted(nowNs(), format);
  return true;
}

void HeadlessHost::stopAudio() {
  // A stopped engine fades out over its next few milliseconds: where
  // someone hears the sound, they are taken now and played on.
  if (audio_.format().audible && !sinks_.empty())
    audio_.release();
  else
    audio_.stop();
}

void HeadlessHost::advanceTo(int64_t ticks) {
  ticks_ = ticks;
  if (!audio_.running()) return;
  const auto due = static_cast<uint64_t>(ticksIn(ticks_ - startTicks_, audio_.format().sampleRate));
  if (!audio_.format().audible) {
    audio_.pullTo(due);
    return;
  }
  audio_.pullTo(due, [this](const int16_t* samples, size_t frames, int channels) {
    for (CaptureSink* sink : sinks_) sink->audio(samples, frames, channels);
  });
}

}  // namespace vantrel
