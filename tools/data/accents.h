// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The accents that open the song's sections and mark every fourth order
// between them: the kick under one of four strokes on the cymbal channel.
// Only the section starts take the full crash, so they stand out; the
// orders between take lighter strokes in turn, and the rest none, so the
// accents do not tick like a clock.
#include <optional>

#include "data/score.h"

namespace vantrel::data {

enum class Accent {
  Crash,       // the crash cymbal, loudest where a section starts
  OpenHat,     // an open hat, lighter
  TomFill,     // a run of three toms down into a low tom on the row
  CrashSnare,  // a softer crash doubled by the snare
};

// Section starts take the crash; every fourth order between them turns
// through the lighter three; the other orders have no accent.
std::optional<Accent> accentOf(int order);

struct AccentVolumes {
  int kick;
  int crash;  // where the accent has a crash
};

// Writes `accent` on `row`; a fill reaches back into the rows before it.
void writeAccent(Score& score, Accent accent, int row, AccentVolumes volumes);

}  // namespace vantrel::data
