#include "host/capture/progress_meter.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace vantrel {
namespace {

constexpr int64_t kRedrawNs = 100'000'000;

// m:ss.d
std::string clockText(int64_t ns) {
  const int64_t tenths = ns / 100'000'000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
  return text;
}

}  // namespace

ProgressMeter::ProgressMeter(const Host& host, MusicPlaceQuery music, std::optional<int64_t> expectedNs,
                             std::FILE* out, WallClock wall)
    : host_(host),
      music_(std::move(music)),
      expectedNs_(expectedNs),
      out_(out),
      wall_(std::move(wall)),
      shown_(::isatty(fileno(out)) == 1),
      startWall_(wall_()),
      startShow_(host.nowNs()),
      lastDraw_(startWall_) {}

int64_t ProgressMeter::steadyClock() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ProgressMeter::expectEndAfterMusic(int64_t musicNs, int64_t tailNs) {
  musicNs_ = musicNs;
  tailNs_ = tailNs;
}

void ProgressMeter::audioStarted(int64_t clockNs, const AudioFormat&) {
  if (musicNs_) expectedNs_ = clockNs + *musicNs_ + tailNs_;
}

void ProgressMeter::frame(int64_t retrace, const Frame&) {
  frames_ = retrace + 1;
  if (shown_ && wall_() - lastDraw_ >= kRedrawNs) draw();
}

void ProgressMeter::finish() {
  if (!shown_) return;
  draw();
  std::fputc('\n', out_);
  std::fflush(out_);
}

void ProgressMeter::draw() {
  const int64_t now = wall_();
  lastDraw_ = now;
  const int64_t show = host_.nowNs();
  const MusicPlace place = music_();

  std::string line = "order " + std::to_string(place.order) + " row " + std::to_string(place.row) + "  " + clockText(show);
  if (expectedNs_) line += " / " + clockText(*expectedNs_);
  line += "  frame " + std::to_string(frames_);
  const int64_t wallSpent = now - startWall_, showSpent = show - startShow_;
  if (wallSpent > 0 && showSpent > 0) {
    const double speed = static_cast<double>(showSpent) / static_cast<double>(wallSpent);
    char text[64];
    std::snprintf(text, sizeof text, "  %.1fx", speed);
    line += text;
    if (expectedNs_) {
      const auto left = std::max<long long>(std::llround(static_cast<double>(*expectedNs_ - show) / speed / 1e9), 0);
      std::snprintf(text, sizeof text, "  %lld:%02lld left", left / 60, left % 60);
      line += text;
    }
  }
  // Back to the line's start, the new figures, then clear what a longer
  // line left behind.
  std::fprintf(out_, "\r%s\033[K", line.c_str());
  std::fflush(out_);
}

}  // namespace vantrel
