// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Fills the study view's snapshot for the picture a host presents: the
// song's rows from the music engine's own module and what it says is heard
// in the middle of that picture's display period; the phase list from the
// scene's table and the terms the phase made the picture with.
#include <optional>

#include "host/host.h"
#include "host/study_snapshot.h"
#include "show/phase_record.h"
#include "sound/heard_music.h"
#include "sound/song_patterns.h"

namespace vantrel {

class StudyFiller {
 public:
  StudyFiller(const Host& host, HeardMusic& music, const PhaseRecord& playing)
      : host_(host), music_(music), playing_(playing) {}

  void fill(StudySnapshot& snapshot);

 private:
  void fillSong(StudySnapshot& snapshot, const HeardMusic::Heard& heard);
  void fillShow(StudySnapshot& snapshot, const HeardMusic::Heard& heard) const;

  const Host& host_;
  HeardMusic& music_;
  const PhaseRecord& playing_;
  std::optional<SongPatterns> song_;  // read once the module has loaded
};

}  // namespace vantrel
