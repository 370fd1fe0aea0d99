// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/dry_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/child_wait.h"

namespace vantrel {
namespace {

// What the child hands back through its pipe.
struct Report {
  uint64_t ticks;
  int64_t lengthMs;
};

// Loads the module and plays it through as the real player would: 0 when
// it came round, otherwise the child's exit status for why not.
int playThrough(std::span<const uint8_t> module, const std::optional<PlayerSettings>& settings,
                const DryRunLimits& limits, Report& report) {
  xmp_context context = xmp_create_context();
  if (!context) return 2;
  if (xmp_load_module_from_memory(context, module.data(), static_cast<long>(module.size())) != 0) {
    xmp_free_context(context);
    return 2;
  }
  xmp_module_info info;
  xmp_get_module_info(context, &info);
  report = {0, info.num_sequences > 0 ? info.seq_data[0].duration : 0};
  int status = 0;
  if (settings) {
    if (!startPlayer(context, *settings)) {
      status = 2;
    } else {
      xmp_set_player(context, XMP_PLAYER_VOLUME, settings->volume);
      // Ticks last at least 2.5 ms (255 BPM): the most a pass can have.
      const uint64_t mostTicks = static_cast<uint64_t>(limits.longestPassSeconds) * 2 * 400;
      xmp_frame_info frame;
      while (status == 0) {
        if (xmp_play_frame(context) != 0) break;
        xmp_get_frame_info(context, &frame);
        ++report.ticks;
        if (frame.loop_count >= 2) break;
        if (report.ticks > mostTicks) status = 3;
      }
      xmp_end_player(context);
    }
  }
  xmp_release_module(context);
  xmp_free_context(context);
  return status;
}

std::string describeExit(int code) {
  switch (code) {
    case 2: return "the player refused it";
    case 3: return "the song never comes round";
    default: return "the dry run failed (exit status " + std::to_string(code) + ")";
  }
}

#ifndef __EMSCRIPTEN__
// The sanitizers reserve terabytes of address space for their shadow
// memory, so an address-space limit would stop them before libxmp starts;
// there the time limit alone bounds the child.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMayLimitAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMayLimitAddressSpace = false;
#else
constexpr bool kMayLimitAddressSpace = true;
#endif
#else
constexpr bool kMayLimitAddressSpace = true;
#endif

// The process's address space now, in bytes (0 when unknown).
uint64_t addressSpaceInUse() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  unsigned long long pages = 0;
  if (statm) {
    if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

// In the child: load, play and report, then leave without running any of
// the parent's exit handlers. Exit status 0 only when it came round.
[[noreturn]] void runChild(int out, std::span<const uint8_t> module, const std::optional<PlayerSettings>& settings,
                           const DryRunLimits& limits) {
  if (kMayLimitAddressSpace) {
    // On top of what the child inherits: a window's graphics drivers may
    // map gigabytes of address space before the module is even read.
    const rlim_t most = addressSpaceInUse() + limits.memoryBytes;
    const rlimit memory = {most, most};
    setrlimit(RLIMIT_AS, &memory);
  }
  // No core files of a module that crashes the player.
  const rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);

  Report report;
  if (const int status = playThrough(module, settings, limits, report); status != 0) _exit(status);
  const bool sent = ::write(out, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
  _exit(sent ? 0 : 4);
}

std::string describe(int status) {
  if (WIFSIGNALED(status)) return std::string("the player died (") + strsignal(WTERMSIG(status)) + ")";
  return describeExit(WEXITSTATUS(status));
}
#endif

}  // namespace

bool startPlayer(xmp_context context, const PlayerSettings& settings) {
  if (xmp_start_player(context, settings.sampleRate, settings.mono ? XMP_FORMAT_MONO : 0) != 0) return false;
  xmp_set_player(context, XMP_PLAYER_INTERP, settings.interpolation);
  for (int channel = 0; channel < XMP_MAX_CHANNELS; ++channel) xmp_channel_mute(context, channel, settings.muted);
  xmp_set_player(context, XMP_PLAYER_MIX, settings.separation);
  return true;
}

#ifdef __EMSCRIPTEN__
// A web page has no child processes. The program runs in the browser's
// sandbox, where a memory fault of the player traps instead of reaching
// anything else, so the dry run plays at once in the program itself,
// bounded by its tick limit.
DryRunChild::DryRunChild(std::span<const uint8_t> module, const std::optional<PlayerSettings>& settings,
                         const DryRunLimits& limits) {
  Report report;
  if (const int status = playThrough(module, settings, limits, report); status != 0)
    failure_ = describeExit(status);
  else
    verdict_ = DryRun{true, {}, report.ticks, report.lengthMs};
}

DryRunChild::~DryRunChild() = default;

DryRun DryRunChild::finish() {
  DryRun result = verdict_.value_or(DryRun{false, failure_.empty() ? "finished already" : failure_});
  verdict_.reset();
  failure_.clear();
  return result;
}
#else
DryRunChild::DryRunChild(std::span<const uint8_t> module, const std::optional<PlayerSettings>& settings,
                         const DryRunLimits& limits)
    : deadline_(std::chrono::steady_clock::now() + limits.time) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    failure_ = std::string("no pipe: ") + std::strerror(errno);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) runChild(ends[1], module, settings, limits);
  ::close(ends[1]);
  if (pid_ < 0) {
    ::close(ends[0]);
    failure_ = std::string("no child: ") + std::strerror(errno);
    return;
  }
  report_ = ends[0];
}

DryRunChild::~DryRunChild() {
  if (pid_ > 0) endChild(pid_, std::chrono::milliseconds(0));
  if (report_ >= 0) ::close(report_);
}

DryRun DryRunChild::finish() {
  DryRun result;
  if (pid_ <= 0) {
    result.failure = failure_.empty() ? "finished already" : failure_;
    return result;
  }
  const auto left = std::max(std::chrono::steady_clock::duration::zero(), deadline_ - std::chrono::steady_clock::now());
  const std::optional<int> status =
      waitForChild(pid_, std::chrono::duration_cast<std::chrono::milliseconds>(left));
  if (!status) {
    endChild(pid_, std::chrono::milliseconds(0));
    result.failure = "the player hangs";
  } else if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    result.failure = describe(*status);
  } else {
    Report report;
    if (::read(report_, &report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
      result.sound = true;
      result.ticks = report.ticks;
      result.lengthMs = report.lengthMs;
    } else {
      result.failure = "the dry run said nothing";
    }
  }
  pid_ = -1;
  return result;
}

#endif

DryRun dryRunModule(std::span<const uint8_t> module, const std::optional<PlayerSettings>& settings,
                    const DryRunLimits& limits) {
  return DryRunChild(module, settings, limits).finish();
}

}  // namespace vantrel
