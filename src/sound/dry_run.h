// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// libxmp is not trusted with a module either: the player has had memory
// faults that crafted files reach. Before the song plays, it is played
// once through, twice round, in a child process with the very settings of
// the real player, under limits of time and memory. A module whose dry run
// dies, hangs or never comes round is refused; one that passes has shown
// every tick the show will play of it, and the real player is held to
// those ticks (silence after them), so no tick it plays was not proven.
#include <sys/types.h>
#include <xmp.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vantrel {

struct PlayerSettings {
  int sampleRate = 44100;
  bool mono = false;
  int interpolation = XMP_INTERP_LINEAR;
  int separation = 70;
  bool muted = false;  // every channel muted: music nobody hears
  int volume = 100;    // libxmp's 0..100
  bool operator==(const PlayerSettings&) const = default;
};

// Starts the player of a context with a module loaded; false when libxmp
// refuses. Sets everything but the volume.
bool startPlayer(xmp_context context, const PlayerSettings& settings);

struct DryRunLimits {
  std::chrono::milliseconds time{20'000};
  uint64_t memoryBytes = uint64_t{1} << 30;  // beyond what the child starts with
  // Music per pass beyond which the song counts as never coming round.
  int64_t longestPassSeconds = 3600;
};

struct DryRun {
  bool sound = false;
  std::string failure;     // why not, for tests and reports
  uint64_t ticks = 0;      // ticks played until the song came round twice
  int64_t lengthMs = 0;    // one pass, as libxmp works it out
};

// A dry run under way in its child, so it can go on while the show does
// something else (the menu fading out). Its time limit counts from start.
class DryRunChild {
 public:
  // `settings` nothing: only load the module and report its length (ticks
  // stays 0).
  DryRunChild(std::span<const uint8_t> module, const std::optional<PlayerSettings>& settings,
              const DryRunLimits& limits = {});
  DryRunChild(const DryRunChild&) = delete;
  DryRunChild& operator=(const DryRunChild&) = delete;
  // A child still running is killed and reaped.
  ~DryRunChild();

  // Waits for the verdict (looking for stop signals meanwhile). Once only.
  DryRun finish();

 private:
#ifdef __EMSCRIPTEN__
  std::optional<DryRun> verdict_;  // a web page has no children: the run, done at once
#else
  pid_t pid_ = -1;
  int report_ = -1;
  std::chrono::steady_clock::time_point deadline_;
#endif
  std::string failure_;  // when the child could not even start
};

// A whole dry run, waited for.
DryRun dryRunModule(std::span<const uint8_t> module, const std::optional<PlayerSettings>& settings,
                    const DryRunLimits& limits = {});

}  // namespace vantrel
