// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Note names and chord symbols as the song is written down, in pitches
// where 60 is middle C.
#include <string_view>
#include <vector>

namespace vantrel::data {

// "A4", "C#5", "Bb3" -> pitch; -1 for anything else.
int pitchOf(std::string_view name);

struct Chord {
  int root = 0;                // pitch class, 0 = C
  std::vector<int> intervals;  // above the root, ascending, the root's 0 first
};

// "Am", "F", "G7", "Fmaj7", "Esus4", "C#m7": root letter, optional # or b,
// then "", "m", "7", "m7", "maj7", "sus2" or "sus4".
Chord chordOf(std::string_view symbol);

// Three pad notes for `chord`, moved as little as possible from `previous`
// (empty for the first chord), kept within [lowest, lowest + 17].
std::vector<int> voiceChord(const Chord& chord, const std::vector<int>& previous, int lowest);

// The chord's root in the bass register, [33, 44].
int bassRoot(const Chord& chord);

}  // namespace vantrel::data
