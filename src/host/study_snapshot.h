// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a study view shows beside the picture, filled above the host for
// the picture being presented: the song's rows around the one heard, the
// scene's phase list with the phase that made the picture, and that
// frame's terms. Text and numbers only; the host knows nothing of the
// show or the music engine.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantrel {

struct StudySnapshot {
  // The song, as heard in the middle of the picture's display period.
  bool songKnown = false;
  int order = 0, row = 0, pattern = 0;
  std::vector<int> orderPatterns;  // the pattern of each order
  int channels = 0;
  // Rows row-kStudyRowsAround .. row+kStudyRowsAround of the pattern; a
  // row off the pattern has no cells.
  struct PatternRow {
    int row = 0;
    std::vector<std::string> cells;  // one tracker cell per channel
    bool operator==(const PatternRow&) const = default;
  };
  std::vector<PatternRow> rows;
  std::vector<int> levels;  // per channel, 0..64

  // The show.
  int scene = 0;
  struct PhaseLine {
    std::string number;  // "2.3"
    std::string draws;   // what each frame draws
    std::string ends;    // "until order 5 row 31"
    bool operator==(const PhaseLine&) const = default;
  };
  std::vector<PhaseLine> phases;
  int currentPhase = -1;           // index into phases; -1: none of them
  std::string phaseNote;           // "2.3" and what is left: "12 rows left"
  int rowsLeft = -1;               // -1: no row count (a fade, a phase off the table)
  std::vector<std::string> terms;  // the drifts and the frame's terms, a line each

  // A host that draws only when something changed compares snapshots.
  bool operator==(const StudySnapshot&) const = default;
};

inline constexpr int kStudyRowsAround = 8;

// Fills a snapshot for the picture being presented now (the host keeps
// one and passes it back, so its strings keep their room).
using StudySource = std::function<void(StudySnapshot& snapshot)>;

}  // namespace vantrel
