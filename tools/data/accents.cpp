// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/accents.h"

#include <algorithm>
#include <array>

#include "data/score.h"

namespace vantrel::data {
namespace {

// The orders where the song's sections begin: the groove, the theme, each
// scene and the climax.
constexpr std::array<int, 13> kSectionStarts = {1, 2, 3, 4, 5, 13, 20, 31, 35, 39, 43, 50, 58};

// A tom: the kick sample played higher, on the cymbal channel.
void tom(Score& score, int row, int pitch, int volume) {
  score.note(row, kCymbalChannel, Instrument::Kick, pitch, volume);
}

}  // namespace

std::optional<Accent> accentOf(int order) {
  if (std::find(kSectionStarts.begin(), kSectionStarts.end(), order) != kSectionStarts.end()) return Accent::Crash;
  if (order % 4 != 0) return std::nullopt;
  constexpr std::array<Accent, 3> kTurn = {Accent::OpenHat, Accent::TomFill, Accent::CrashSnare};
  return kTurn[static_cast<size_t>(order / 4) % kTurn.size()];
}

void writeAccent(Score& score, Accent accent, int row, AccentVolumes volumes) {
  // The lighter strokes come with a lighter kick, so a section start
  // outranks them on both.
  const bool sectionStart = accent == Accent::Crash;
  score.note(row, kKickChannel, Instrument::Kick, 60, sectionStart ? volumes.kick : volumes.kick * 3 / 4);
  switch (accent) {
    case Accent::Crash: score.note(row, kCymbalChannel, Instrument::Crash, 60, volumes.crash); break;
    case Accent::OpenHat: score.note(row, kCymbalChannel, Instrument::OpenHat, 60, 36); break;
    case Accent::TomFill:
      tom(score, row - 6, 74, 30);
      tom(score, row - 4, 70, 34);
      tom(score, row - 2, 66, 38);
      tom(score, row, 62, 40);
      break;
    case Accent::CrashSnare:
      score.note(row, kCymbalChannel, Instrument::Crash, 60, volumes.crash / 2);
      score.note(row, kSnareChannel, Instrument::Snare, 60, 40);
      break;
  }
}

}  // namespace vantrel::data
