// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/start_place_check.h"

#include "host/program_end.h"
#include "program/song_clock.h"
#include "scenes/scenes.h"

namespace vantrel {

// Compares a parsed start place with its scene's phase count or with the song's length, and
// returns quietly unless that comparison rules the place out.
void checkStartPlace(const SeekTarget& start, const std::string& text, std::optional<int64_t> songLengthNs) {
  const std::string option = "--start " + text + ": ";
  switch (start.kind) {
    case SeekTarget::Kind::Phase:
      if (start.phase > phasesInScene(start.scene))
        throw ProgramEnd{2, option + "no such phase; scene " + std::to_string(start.scene) + " has phases 1 to " +
                                std::to_string(phasesInScene(start.scene))};
      return;
    case SeekTarget::Kind::SongTime:
      // The end itself is already outside: in a song of 300 s, 299.9 s passes and 300 s throws.
      // With no length known, no song time is refused here.
      if (songLengthNs && start.songNs >= *songLengthNs)
        throw ProgramEnd{2, option + "past the end of the song, which lasts " + clockText(*songLengthNs)};
      return;
    case SeekTarget::Kind::PhaseInShow:
    case SeekTarget::Kind::Retrace: return;
  }
}

}  // namespace vantrel
