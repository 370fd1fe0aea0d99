// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/timeline_overlay.h"

#include <algorithm>
#include <cstdio>

namespace vantrel {
namespace {

// Lays a song out as a bar over the bottom of the picture, draws it, and finds the phase at a
// point. The constructor fixes the geometry from the picture's size, and the timeline itself is
// passed in with each call. Drawing and hit testing both turn song times into columns through xOf,
// so a tick and the columns that pick its phase agree.
constexpr uint32_t kBand = 0xFF101010u;
constexpr uint32_t kSceneShades[2] = {0xFF3A3A46u, 0xFF4C4C5Au};
constexpr uint32_t kPlayedShades[2] = {0xFF5A78A8u, 0xFF6C8CC0u};
constexpr uint32_t kTick = 0xFFB0B0B0u;
constexpr uint32_t kNow = 0xFFFFFFFFu;
constexpr uint32_t kHover = 0xFFFFD060u;

// Tenths are cut, not rounded, and negative times count as zero: 45,290,000,000 ns is 452 tenths,
// "0:45.2".
std::string songClock(int64_t ns) {
  char text[32];
  const int64_t tenths = std::max<int64_t>(ns, 0) / 100'000'000;
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
  return text;
}

}  // namespace

TimelineOverlay::TimelineOverlay(int width, int height) : dot_(height >= 800 ? 2 : 1) {
  const int bandHeight = 44 * dot_, margin = 8 * dot_;
  band_ = {0, height - bandHeight, width, bandHeight};
  bar_ = {margin, band_.y + 24 * dot_, std::max(1, width - 2 * margin), 12 * dot_};
  fits_ = band_.inside({0, 0, width, height}) && width > 2 * margin;
}

int TimelineOverlay::xOf(int64_t songNs, int64_t songLengthNs) const {
  if (songLengthNs <= 0) return bar_.x;
  const int64_t clamped = std::clamp<int64_t>(songNs, 0, songLengthNs);
  // Scaled by the width less one, so the song's end lands on the bar's last column and not past
  // it.
  return bar_.x + static_cast<int>(clamped * (bar_.w - 1) / songLengthNs);
}

std::optional<size_t> TimelineOverlay::phaseAt(const Timeline& timeline, int x, int y) const {
  if (!band_.contains(x, y) || timeline.songLengthNs <= 0) return std::nullopt;
  std::optional<size_t> found;
  // Runs through to the end, so of phases sharing a column the later one wins.
  for (size_t i = 0; i < timeline.phases.size(); ++i)
    if (xOf(timeline.phases[i].songNs, timeline.songLengthNs) <= x) found = i;
  return found;
}

std::optional<size_t> TimelineOverlay::tickAt(const Timeline& timeline, int x, int y) const {
  if (!band_.contains(x, y) || timeline.songLengthNs <= 0) return std::nullopt;
  // Phases a column apart or less share a tick: it is the last one's, the
  // phase that plays from there on.
  std::optional<size_t> found;
  for (size_t i = 0; i < timeline.phases.size(); ++i) {
    const int tickX = xOf(timeline.phases[i].songNs, timeline.songLengthNs);
    if (x >= tickX && x < tickX + dot_) found = i;
  }
  return found;
}

std::optional<int64_t> TimelineOverlay::songTimeAt(const Timeline& timeline, int x, int y) const {
  if (!band_.contains(x, y) || timeline.songLengthNs <= 0) return std::nullopt;
  // The first moment whose column is x, so a time read off a column maps
  // back to that column.
  const int64_t column = std::clamp(x - bar_.x, 0, bar_.w - 1);
  const int64_t span = std::max(1, bar_.w - 1);
  return std::min(timeline.songLengthNs - 1, (column * timeline.songLengthNs + span - 1) / span);
}

std::string TimelineOverlay::phaseLabel(const TimelinePhase& phase) {
  char text[64];
  std::snprintf(text, sizeof text, "%d.%d  order %u, row %u  ", phase.scene, phase.phase, phase.order, phase.row);
  return text + songClock(phase.songNs);
}

std::vector<std::string> TimelineOverlay::pointerLabel(const Timeline& timeline, std::optional<size_t> tick,
                                                       std::optional<int64_t> songNs, std::optional<size_t> phase) {
  if (tick) return {phaseLabel(timeline.phases[*tick])};
  if (!songNs) return {};
  std::string line = songClock(*songNs);
  if (phase) line += "  in " + phaseLabel(timeline.phases[*phase]);
  return {line};
}

std::string TimelineOverlay::songTimeText(const Timeline& timeline) {
  return songClock(timeline.nowSongNs) + " / " + songClock(timeline.songLengthNs);
}

void TimelineOverlay::paint(OverlayCanvas& canvas, const Timeline& timeline, std::optional<int> pointerX) const {
  const int64_t length = timeline.songLengthNs;
  canvas.fill(band_, kBand);
  const int nowX = xOf(timeline.nowSongNs, length);
  // The song time of the whole at the band's top right, where the band is
  // wide enough for it; the scenes' names leave it the room.
  const std::string clock = songTimeText(timeline);
  const int clockLeft = band_.x + band_.w - canvas.textWidth(clock) - 2 * dot_;
  const bool clockShown = clockLeft >= band_.x + 2 * dot_;
  if (clockShown) canvas.text(clockLeft, band_.y + 4 * dot_, clock, kOverlayInk);
  const int clockX = clockShown ? clockLeft : band_.x + band_.w + 2 * dot_;
  // The scenes: from each one's first phase to the next one's.
  const auto& phases = timeline.phases;
  for (size_t i = 0; i < phases.size(); ++i) {
    if (i > 0 && phases[i].scene == phases[i - 1].scene) continue;
    size_t next = i + 1;
    while (next < phases.size() && phases[next].scene == phases[i].scene) ++next;
    const int x0 = i == 0 ? bar_.x : xOf(phases[i].songNs, length);
    const int x1 = next < phases.size() ? xOf(phases[next].songNs, length) : bar_.x + bar_.w;
    const size_t shade = static_cast<size_t>(phases[i].scene) % 2;
    canvas.fill({x0, bar_.y, x1 - x0, bar_.h}, kSceneShades[shade]);
    const int playedTo = std::clamp(nowX, x0, x1);
    canvas.fill({x0, bar_.y, playedTo - x0, bar_.h}, kPlayedShades[shade]);
    // The longest label that fits its segment, left of the clock, or none:
    // labels that run into each other would read as other numbers ("1" and
    // "2" as "12").
    const int room = std::min(x1, clockX - 2 * dot_) - x0;
    const auto fits = [&](const std::string& label) { return canvas.textWidth(label) + 4 * dot_ <= room; };
    const std::string digit = std::to_string(phases[i].scene), name = "scene " + digit;
    if (const std::string label = fits(name) ? name : digit; fits(label))
      canvas.text(x0 + 2 * dot_, band_.y + 4 * dot_, label, kOverlayInk);
  }
  for (const TimelinePhase& phase : phases)
    canvas.fill({xOf(phase.songNs, length), bar_.y - 3 * dot_, dot_, bar_.h + 3 * dot_}, kTick);
  canvas.fill({nowX - dot_, bar_.y - 5 * dot_, 2 * dot_, bar_.h + 8 * dot_}, kNow);
  if (!pointerX) return;
  const auto tick = tickAt(timeline, *pointerX, band_.y);
  const auto songNs = songTimeAt(timeline, *pointerX, band_.y);
  const auto hovered = phaseAt(timeline, *pointerX, band_.y);
  const std::vector<std::string> label = pointerLabel(timeline, tick, songNs, hovered);
  if (label.empty()) return;
  // The place a click goes to.
  const int markX = tick ? xOf(phases[*tick].songNs, length) : *pointerX;
  canvas.fill({markX, bar_.y - 5 * dot_, dot_, bar_.h + 8 * dot_}, kHover);
  OverlayRect box = canvas.textBoxSize(label);
  // Left out where the picture is too small for it.
  box.x = std::clamp(markX - box.w / 2, 0, std::max(0, canvas.width() - box.w));
  box.y = band_.y - box.h - 2 * dot_;
  if (canvas.fits(box)) canvas.textBox(box.x, box.y, label);
}

}  // namespace vantrel
