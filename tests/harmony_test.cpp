// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/harmony.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel::data {
namespace {

// Pins the music arithmetic by known answers: note names become semitone numbers with C4 at 60,
// chord symbols become a root from 0 (C) to 11 plus intervals above it, and these feed the voicing
// and bass functions. A name that cannot be read gives -1, as with a missing or two-digit octave.
TEST(Harmony, NoteNamesGivePitches) {
  const std::vector<std::pair<const char*, int>> cases = {{"C4", 60}, {"A4", 69}, {"C#5", 73}, {"Bb3", 58}, {"G#4", 68},
                                                          {"E6", 88}, {"H4", -1}, {"C", -1},   {"C44", -1}};
  for (const auto& [name, pitch] : cases) EXPECT_EQ(pitchOf(name), pitch) << name;
}

TEST(Harmony, ChordSymbolsGiveRootAndIntervals) {
  EXPECT_EQ(chordOf("Am").root, 9);
  EXPECT_EQ(chordOf("Am").intervals, (std::vector<int>{0, 3, 7}));
  EXPECT_EQ(chordOf("F").intervals, (std::vector<int>{0, 4, 7}));
  EXPECT_EQ(chordOf("Bb").root, 10);
  EXPECT_EQ(chordOf("G7").intervals, (std::vector<int>{0, 4, 7, 10}));
  EXPECT_EQ(chordOf("F#m7").root, 6);
  EXPECT_EQ(chordOf("Esus4").intervals, (std::vector<int>{0, 5, 7}));
}

TEST(Harmony, VoicingsHoldTheChordInRangeAndMoveLittle) {
  std::vector<int> previous;
  for (const char* symbol : {"Am", "F", "C", "G", "Dm", "E", "Em", "G7"}) {
    const Chord chord = chordOf(symbol);
    const std::vector<int> voicing = voiceChord(chord, previous, 55);
    ASSERT_EQ(voicing.size(), 3u) << symbol;
    for (int pitch : voicing) {
      EXPECT_GE(pitch, 55) << symbol;
      EXPECT_LE(pitch, 72) << symbol;
      // Folds the pitch to its distance above the root within one octave: 57 in Am gives (57 - 9 +
      // 120) % 12 = 0, the root. Adding 120, a multiple of 12, keeps the remainder from going
      // negative if a pitch is far too low.
      const int interval = (pitch - chord.root + 120) % 12;
      EXPECT_NE(std::find(chord.intervals.begin(), chord.intervals.end(), interval), chord.intervals.end()) << symbol;
    }
    if (!previous.empty()) {
      for (size_t i = 0; i < 3; ++i) EXPECT_LE(std::abs(voicing[i] - previous[i]), 5) << symbol;
    }
    previous = voicing;
  }
}

TEST(Harmony, BassRootsSitInTheLowOctave) {
  // The two ends of the range: A at 33 is the lowest root and G# at 44 the highest, with C at 36
  // between them.
  EXPECT_EQ(bassRoot(chordOf("A")), 33);
  EXPECT_EQ(bassRoot(chordOf("G#m")), 44);
  EXPECT_EQ(bassRoot(chordOf("C")), 36);
}

}  // namespace
}  // namespace vantrel::data
