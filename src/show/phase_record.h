// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which phase the show plays, and what the picture in the frame buffer was
// made of, kept for a study view beside the picture. The show only writes
// it.
#include <array>
#include <cstddef>
#include <cstdint>

#include "show/drift.h"
#include "show/frame_terms.h"

namespace vantrel {

struct Phase;

struct PhaseRecord {
  struct Begun {
    int scene = 0, phase = 0;
    // The scene's table the phase is a row of, if any (scene 1 runs plain
    // code between parts of its tables, scene 5 after its table).
    const Phase* table = nullptr;
    size_t tableSize = 0;
    size_t index = 0;  // in the table
    int firstPhase = 1;
  };
  struct Made {
    Begun by;
    int64_t retrace = -1;  // the retrace after whose wait it was made
    FrameTerms terms;
    std::array<Drift, 6> drifts{};  // driftX, driftY, drift1 .. drift4
    int16_t level = 0, revealLimit = 0, scroll = 0;
  };

  Begun begun;  // the phase begun last
  Made made;    // the last frame a phase of a table made
};

}  // namespace vantrel
