// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/harmony.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace vantrel::data {
namespace {

// Turns written note names and chord symbols into pitches and voicings. takeRoot does the shared
// parsing: it strips the root from the front of the view, leaving the octave digit for pitchOf or
// the chord's suffix for chordOf. The resulting Chord goes to voiceChord for the pad and bassRoot
// for the bass. Successive chords are linked only by the previous voicing the caller passes in.
int letterClass(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
  }
}

// Reads a root letter and accidental from the front of `text`.
int takeRoot(std::string_view& text) {
  if (text.empty()) return -1;
  int pitchClass = letterClass(text.front());
  if (pitchClass < 0) return -1;
  text.remove_prefix(1);
  if (!text.empty() && (text.front() == '#' || text.front() == 'b')) {
    pitchClass += text.front() == '#' ? 1 : -1;
    text.remove_prefix(1);
  }
  // Wraps at both ends: Cb is -1 and becomes 11, B# is 12 and becomes 0.
  return (pitchClass + 12) % 12;
}

// The chord tones a pad plays: a four-note chord leaves its root to the bass.
std::vector<int> padTones(const Chord& chord) {
  std::vector<int> tones;
  // G7 leaves out G and yields 11, 2, 5, so triads and four-note chords alike give three tones.
  const size_t skip = chord.intervals.size() > 3 ? 1 : 0;
  for (size_t i = skip; i < chord.intervals.size(); ++i) tones.push_back((chord.root + chord.intervals[i]) % 12);
  return tones;
}

}  // namespace

int pitchOf(std::string_view name) {
  const int pitchClass = takeRoot(name);
  if (pitchClass < 0 || name.size() != 1 || name[0] < '0' || name[0] > '8') return -1;
  // A4 is (4 + 1) * 12 + 9 = 69.
  return (name[0] - '0' + 1) * 12 + pitchClass;
}

Chord chordOf(std::string_view symbol) {
  Chord chord;
  // An unreadable root falls back to C, and an unknown suffix to the major triad below.
  chord.root = std::max(0, takeRoot(symbol));
  if (symbol == "m")
    chord.intervals = {0, 3, 7};
  else if (symbol == "7")
    chord.intervals = {0, 4, 7, 10};
  else if (symbol == "m7")
    chord.intervals = {0, 3, 7, 10};
  else if (symbol == "maj7")
    chord.intervals = {0, 4, 7, 11};
  else if (symbol == "sus2")
    chord.intervals = {0, 2, 7};
  else if (symbol == "sus4")
    chord.intervals = {0, 5, 7};
  else
    chord.intervals = {0, 4, 7};
  return chord;
}

// With `lowest` 55 and no previous chord, C major comes out as 55, 60, 64: its distance of 0 + 5 +
// 9 = 14 beats 26 and 38 for the other inversions.
std::vector<int> voiceChord(const Chord& chord, const std::vector<int>& previous, int lowest) {
  const std::vector<int> tones = padTones(chord);
  std::vector<int> best;
  int bestDistance = std::numeric_limits<int>::max();
  // Try every inversion placed at every octave that fits, keep the one
  // nearest to the last voicing (or lowest in the range for the first).
  for (size_t inversion = 0; inversion < tones.size(); ++inversion) {
    for (int base = lowest; base < lowest + 12; ++base) {
      if (base % 12 != tones[inversion]) continue;
      std::vector<int> voicing = {base};
      for (size_t i = 1; i < tones.size(); ++i) {
        // Climbs to the nearest higher pitch of the next tone, so a voicing is always ascending.
        int next = voicing.back() + 1;
        while (next % 12 != tones[(inversion + i) % tones.size()]) ++next;
        voicing.push_back(next);
      }
      if (voicing.back() > lowest + 17) continue;
      int distance = 0;
      for (size_t i = 0; i < voicing.size(); ++i)
        distance += previous.size() == voicing.size() ? std::abs(voicing[i] - previous[i]) : voicing[i] - lowest;
      // Strictly less, so on a tie the voicing tried first stays.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = voicing;
      }
    }
  }
  return best;
}

// Counts up from A at 33: C gives 36, G# gives 44. Adding 12 keeps the remainder from going
// negative.
int bassRoot(const Chord& chord) { return 33 + (chord.root - 9 + 12) % 12; }

}  // namespace vantrel::data
