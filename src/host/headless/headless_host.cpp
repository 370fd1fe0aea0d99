// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/headless/headless_host.h"

#include <algorithm>

#include "host/os/stop_signals.h"

namespace vantrel {
namespace {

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
  return static_cast<uint64_t>(
      ticksIn(std::max<int64_t>(ticksAt(showNs) - startTicks_, 0), audio_.format().sampleRate));
}

void HeadlessHost::waitRetrace(const Frame& picture, KeySink&) {
  throwIfStopRequested();
  Frame presented = picture;
  if (studyForSinks_ && studySource_) {
    studySource_(study_);
    presented.study = &study_;
  }
  for (CaptureSink* sink : sinks_) sink->frame(retraces_, presented);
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

ClockPoint HeadlessHost::clockPoint() const {
  ClockPoint point;
  point.ticks = ticks_;
  point.retraces = retraces_;
  if (audio_.source()) {
    point.source = audio_.source();
    point.format = audio_.format();
    point.audioStartTicks = startTicks_;
    point.samplesPulled = audio_.samplesPulled();
  }
  return point;
}

void HeadlessHost::continueFrom(const ClockPoint& point) {
  ticks_ = point.ticks;
  retraces_ = point.retraces;
  audio_.stop();
  if (!point.source) return;
  audio_.start(point.format, *point.source, 0, point.samplesPulled);
  startTicks_ = point.audioStartTicks;
  // For the sinks the music plays from here: what they take of it begins
  // with its next sample, now.
  for (CaptureSink* sink : sinks_) sink->audioStarted(nowNs(), point.format);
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
