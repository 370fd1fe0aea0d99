// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// libxmp is not trusted with a module either: the player has had memory
// faults that crafted files reach. Before a song plays, a check plays it
// in a child process under limits of time and memory (host/limited_child.h):
// once through, and on past the end for as long as the show can still ask
// for music after it (kPlayedOnAfterTheEnd). A module whose check dies,
// hangs or never comes round is refused as far as the check got.
//
// The check does not hold up the start. The module counts as loaded once
// the child has loaded it and started its player; the child then reports
// the ticks it has played every few ticks, and the real player is held to
// them: before each tick it asks for that tick to have been passed,
// waiting for the child when it is behind, and plays nothing more (silence
// after) once the check ended short. So no tick the real player plays was
// not played first by the check.
//
// The check always plays muted and with the nearest interpolation, the
// cheapest libxmp has: what it proves is the module's course through the
// player (its ticks, their effects, where every voice reads), which the
// mixing settings do not change, and it is the same check for every run of
// the same song at the same rate, heard or not.
#include <xmp.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/os/limited_child.h"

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

// What a check plays the song as: the output's rate and channels.
struct CheckFormat {
  int sampleRate = 44100;
  bool mono = false;
  bool operator==(const CheckFormat&) const = default;
};

// How long past its end a song is played by the check: the show asks for
// moments a few retraces ahead, an output device holds a fraction of a
// second, and a stop fades for 5 ms; two seconds cover them all.
inline constexpr int64_t kPlayedOnAfterTheEndMs = 2000;

struct SongCheckLimits : ChildLimits {
  // Music per pass beyond which the song counts as never coming round.
  int64_t longestPassSeconds = 3600;
};

struct SongCheckResult {
  bool sound = false;
  std::string failure;   // why not, for tests and reports
  uint64_t ticks = 0;    // ticks played: once through and on past the end
  int64_t lengthMs = 0;  // one pass, as libxmp works it out
};

// A check under way in its child. Its time limit counts from the start.
class SongCheck {
 public:
  // `format` nothing: only load the module and report its length.
  SongCheck(std::span<const uint8_t> module, const std::optional<CheckFormat>& format,
            const SongCheckLimits& limits = {});

  // Waits until the child has loaded the module and started its player:
  // false when it could not, or died doing it (failure() says why).
  // Looks for stop signals meanwhile.
  bool loaded();
  // The ticks passed so far, having waited until there are at least
  // `wanted` or the check is over. Never unwinds: an audio thread asks.
  uint64_t ticksPassed(uint64_t wanted);
  // Waits for the end of the check (looking for stop signals meanwhile).
  SongCheckResult finish();

  int64_t lengthMs() const { return lengthMs_; }
  const std::string& failure() const { return failure_; }

 private:
  // Takes the next report of the child; false once there is none.
  bool takeReport(LimitedChild::StopSignals stopSignals);
  void fail(LimitedChild::Read read);

  LimitedChild child_;
  bool loaded_ = false;
  bool over_ = false;
  bool cameRound_ = false;
  uint64_t passed_ = 0;
  int64_t lengthMs_ = 0;
  std::string failure_;
};

// A whole check, waited for.
SongCheckResult checkSong(std::span<const uint8_t> module, const std::optional<CheckFormat>& format,
                          const SongCheckLimits& limits = {});

}  // namespace vantrel
