// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/song_check.h"

#include <algorithm>

namespace vantrel {
namespace {

// What the child tells the parent, in this order: Loaded once, Passed
// every kTicksPerReport ticks, CameRound at the end.
enum class ReportKind : uint32_t { Loaded = 1, Passed = 2, CameRound = 3 };
struct Report {
  ReportKind kind;
  uint32_t unused = 0;
  uint64_t ticks;
  int64_t lengthMs;
};

// Often enough that the real player, which asks before every tick, is
// rarely kept waiting; seldom enough that the reports of a whole song fit
// in the pipe's buffer, so the child never waits for the parent.
constexpr uint64_t kTicksPerReport = 32;

// The child's exit statuses besides 0.
constexpr int kPlayerRefused = 2;
constexpr int kNeverComesRound = 3;
constexpr int kParentGone = 4;

// Plays the loaded module as the check does; the child's exit status.
int playOnceThrough(xmp_context context, const CheckFormat& format, const SongCheckLimits& limits, ChildReport& out,
                    int64_t lengthMs) {
  PlayerSettings settings;
  settings.sampleRate = format.sampleRate;
  settings.mono = format.mono;
  settings.interpolation = XMP_INTERP_NEAREST;
  settings.muted = true;
  if (!startPlayer(context, settings)) return kPlayerRefused;
  // Ticks last at least 2.5 ms (255 BPM): the most a pass can have. Past
  // the end the time played bounds the check.
  const uint64_t mostTicks = static_cast<uint64_t>(limits.longestPassSeconds) * 400;
  uint64_t ticks = 0;
  int64_t afterTheEndUs = 0;
  xmp_frame_info frame;
  while (afterTheEndUs < kPlayedOnAfterTheEndMs * 1000) {
    if (xmp_play_frame(context) != 0) break;
    xmp_get_frame_info(context, &frame);
    ++ticks;
    if (frame.loop_count >= 1) afterTheEndUs += frame.frame_time;
    if (frame.loop_count == 0 && ticks > mostTicks) return kNeverComesRound;
    if (ticks % kTicksPerReport != 0) continue;
    const Report passed{ReportKind::Passed, 0, ticks, lengthMs};
    if (!out.send(&passed, sizeof passed)) return kParentGone;
  }
  xmp_end_player(context);
  const Report end{ReportKind::CameRound, 0, ticks, lengthMs};
  return out.send(&end, sizeof end) ? 0 : kParentGone;
}

// The whole check in the child: load, report, play.
int check(std::span<const uint8_t> module, const std::optional<CheckFormat>& format, const SongCheckLimits& limits,
          ChildReport& out) {
  xmp_context context = xmp_create_context();
  if (!context) return kPlayerRefused;
  if (xmp_load_module_from_memory(context, module.data(), static_cast<long>(module.size())) != 0) {
    xmp_free_context(context);
    return kPlayerRefused;
  }
  xmp_module_info info;
  xmp_get_module_info(context, &info);
  const int64_t lengthMs = info.num_sequences > 0 ? info.seq_data[0].duration : 0;
  const Report loaded{ReportKind::Loaded, 0, 0, lengthMs};
  int status = out.send(&loaded, sizeof loaded) ? 0 : kParentGone;
  if (status == 0) {
    if (format) {
      status = playOnceThrough(context, *format, limits, out, lengthMs);
    } else {
      const Report end{ReportKind::CameRound, 0, 0, lengthMs};
      status = out.send(&end, sizeof end) ? 0 : kParentGone;
    }
  }
  xmp_release_module(context);
  xmp_free_context(context);
  return status;
}

std::string describe(const LimitedChild::Exit& exit, LimitedChild::Read read) {
  if (read == LimitedChild::Read::TimedOut) return "the player hangs";
  if (exit.signalled) return "the player died (" + exit.text + ")";
  switch (exit.code) {
    case kPlayerRefused: return "the player refused it";
    case kNeverComesRound: return "the song never comes round";
    case 0: return "the song check said nothing";
    default: return "the song check failed (" + exit.text + ")";
  }
}

}  // namespace

bool startPlayer(xmp_context context, const PlayerSettings& settings) {
  if (xmp_start_player(context, settings.sampleRate, settings.mono ? XMP_FORMAT_MONO : 0) != 0) return false;
  xmp_set_player(context, XMP_PLAYER_INTERP, settings.interpolation);
  for (int channel = 0; channel < XMP_MAX_CHANNELS; ++channel) xmp_channel_mute(context, channel, settings.muted);
  xmp_set_player(context, XMP_PLAYER_MIX, settings.separation);
  return true;
}

SongCheck::SongCheck(std::span<const uint8_t> module, const std::optional<CheckFormat>& format,
                     const SongCheckLimits& limits)
    : child_([module, format, limits](ChildReport& out) { return check(module, format, limits, out); }, limits) {}

bool SongCheck::takeReport(LimitedChild::StopSignals stopSignals) {
  if (over_) return false;
  Report report;
  const LimitedChild::Read read = child_.read(&report, sizeof report, stopSignals);
  if (read != LimitedChild::Read::Got) {
    fail(read);
    return false;
  }
  loaded_ = true;
  lengthMs_ = report.lengthMs;
  passed_ = report.ticks;
  if (report.kind == ReportKind::CameRound) {
    cameRound_ = true;
    over_ = true;
  }
  return true;
}

void SongCheck::fail(LimitedChild::Read read) {
  over_ = true;
  failure_ = describe(child_.exit(), read);
}

bool SongCheck::loaded() {
  while (!loaded_ && takeReport(LimitedChild::StopSignals::Watch)) {
  }
  return loaded_;
}

uint64_t SongCheck::ticksPassed(uint64_t wanted) {
  while (passed_ < wanted && takeReport(LimitedChild::StopSignals::Ignore)) {
  }
  return passed_;
}

SongCheckResult SongCheck::finish() {
  while (takeReport(LimitedChild::StopSignals::Watch)) {
  }
  if (!cameRound_) return SongCheckResult{false, failure_, passed_, lengthMs_};
  return SongCheckResult{true, {}, passed_, lengthMs_};
}

SongCheckResult checkSong(std::span<const uint8_t> module, const std::optional<CheckFormat>& format,
                          const SongCheckLimits& limits) {
  return SongCheck(module, format, limits).finish();
}

}  // namespace vantrel
