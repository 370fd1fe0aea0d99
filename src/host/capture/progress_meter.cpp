// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/capture/progress_meter.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "host/capture/display_timing.h"

namespace vantrel {
namespace {

constexpr int64_t kRedrawNs = 100'000'000;
// A log gets a line this often: enough to see a long recording move, few
// enough to read.
constexpr int64_t kPlainLineNs = 5'000'000'000;
// The speed is measured over this much wall time: long enough that a few
// heavy or light seconds of the show do not swing the time left, short
// enough to follow a lasting change.
constexpr int64_t kSpeedWindowNs = 10'000'000'000;

// m:ss.d
std::string clockText(int64_t ns) {
  const int64_t tenths = ns / 100'000'000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
  return text;
}

// Retraces passed on the show clock, so loops that poll without waiting
// for a retrace count too: those begun by then, less the one under way.
int64_t retracesBy(int64_t showNs) { return nextRetraceAfter(showNs) - 1; }

}  // namespace

ProgressMeter::ProgressMeter(const Host& host, MusicPlaceQuery music, std::optional<int64_t> expectedNs, std::FILE* out,
                             WallClock wall)
    : host_(host),
      music_(std::move(music)),
      expectedNs_(expectedNs),
      out_(out),
      wall_(std::move(wall)),
      drawing_(::isatty(fileno(out)) == 1 ? Drawing::InPlace : Drawing::PlainLines),
      lastDraw_(wall_()) {
  recent_.push_back({lastDraw_, host.nowNs()});
}

int64_t ProgressMeter::steadyClock() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ProgressMeter::expectEndAfterMusic(int64_t musicNs, int64_t tailNs) {
  musicNs_ = musicNs;
  tailNs_ = tailNs;
}

void ProgressMeter::audioStarted(int64_t clockNs, const AudioFormat&) {
  // A run handed over by a replay goes on with music already under way.
  musicStartNs_ = clockNs - music_().songNs;
  if (musicNs_) expectedNs_ = *musicStartNs_ + *musicNs_ + tailNs_;
}

void ProgressMeter::frame(int64_t retrace, const Frame&) {
  if (countFromFirst_ && !origin_) {
    origin_ = Origin{retrace, host_.nowNs()};
    // What came before (a replay up to here) is no measure of the speed.
    recent_ = {{wall_(), origin_->showNs}};
  }
  const int64_t every = drawing_ == Drawing::InPlace ? kRedrawNs : kPlainLineNs;
  if (!ended_ && wall_() - lastDraw_ >= every) draw();
}

void ProgressMeter::finish() {
  if (ended_) return;
  // The run is over: its length is the one recorded, and nothing is left.
  expectedNs_ = host_.nowNs();
  draw();
  if (drawing_ == Drawing::PlainLines) ended_ = true;
  endLine();
}

void ProgressMeter::endLine() {
  // Output before the first draw needs no new line and ends nothing; a
  // plain line has ended itself.
  if (drawing_ == Drawing::PlainLines || ended_ || !drawn_) return;
  ended_ = true;
  std::fputc('\n', out_);
  std::fflush(out_);
}

void ProgressMeter::updateSongPosition(int64_t showNs) {
  // At its end the song starts over at order 0: that is no place to show.
  if (musicNs_ && musicStartNs_ && showNs >= *musicStartNs_ + *musicNs_) return;
  place_ = music_();
}

int64_t ProgressMeter::videoFrames(int64_t showNs) const {
  return outputFramesOf(retracesBy(showNs) - origin_.value_or(Origin{}).retrace, rate_);
}

std::string ProgressMeter::figures(int64_t now, int64_t show) {
  updateSongPosition(show);
  const Origin origin = origin_.value_or(Origin{});

  std::string line = "order " + std::to_string(place_.order) + " row " + std::to_string(place_.row) + "  " +
                     clockText(show - origin.showNs);
  if (expectedNs_) line += " / " + clockText(*expectedNs_ - origin.showNs);
  line += "  frame " + std::to_string(videoFrames(show));
  if (expectedNs_) line += " of " + std::to_string(videoFrames(*expectedNs_));
  char text[64];
  std::snprintf(text, sizeof text, " at %g fps", static_cast<double>(rate_.numerator) / rate_.denominator);
  line += text;

  while (recent_.size() > 1 && now - recent_[1].wallNs >= kSpeedWindowNs) recent_.pop_front();
  const int64_t wallSpent = now - recent_.front().wallNs, showSpent = show - recent_.front().showNs;
  recent_.push_back({now, show});
  if (wallSpent > 0 && showSpent > 0) {
    const double speed = static_cast<double>(showSpent) / static_cast<double>(wallSpent);
    std::snprintf(text, sizeof text, "  %.1fx", speed);
    line += text;
    if (expectedNs_) {
      const auto left = std::max<long long>(std::llround(static_cast<double>(*expectedNs_ - show) / speed / 1e9), 0);
      std::snprintf(text, sizeof text, "  %lld:%02lld left", left / 60, left % 60);
      line += text;
    }
  }
  return line;
}

void ProgressMeter::draw() {
  const int64_t now = wall_();
  lastDraw_ = now;
  const std::string line = figures(now, host_.nowNs());
  if (drawing_ == Drawing::PlainLines) {
    std::fprintf(out_, "vantrel: %s\n", line.c_str());
  } else {
    // Back to the line's start, the new figures, then clear what a longer
    // line left behind.
    std::fprintf(out_, "\r%s\033[K", line.c_str());
    drawn_ = true;
  }
  std::fflush(out_);
}

}  // namespace vantrel
