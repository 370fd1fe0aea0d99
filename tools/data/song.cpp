// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/song.h"

#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/accents.h"
#include "data/drum_part.h"
#include "data/harmony.h"
#include "data/instruments.h"
#include "data/score.h"
#include "data/song_plan.h"

namespace vantrel::data {
namespace {

constexpr int kEchoDelay = 6;      // a dotted eighth
constexpr uint8_t kMixLevel = 58;  // the global volume, of 64
// Order 0's row where the swell begins: after the show has stopped the
// music, when the song has come round to order 0 at the end.
constexpr int kSwellRow = 14;
// Order 3's row in which the logo has faded in (128 retraces after order 2,
// row 48).
constexpr int kLogoShownRow = 6;
constexpr int kFirstOrderOfScene2 = 5;
constexpr int kFirstOrderOfScene3 = 20;
constexpr int kFirstOrderOfScene4 = 35;
constexpr int kFirstOrderOfScene5 = 50;
constexpr int kFirstOrderOfClimax = 58;

using D = Drums;
using S = Bass;

// How loud an order plays, in percent of its written volumes: the calm
// opening, the breakdowns and the farewell sit well below the full
// sections, so the song breathes.
int levelOf(const OrderPlan& plan) {
  switch (plan.drums[0]) {
    case D::None: return 60;
    case D::Breakdown: return 50;
    case D::Thin: return 60;
    case D::Hats: return 80;
    case D::Four: return 85;
    default: return 100;
  }
}

// The song's arc: each scene from the second on a step louder than the
// one before, so the song climbs to the climax (percent of the written
// volumes).
int sceneLevelOf(int order) {
  if (order >= kFirstOrderOfScene5) return 100;
  if (order >= kFirstOrderOfScene4) return 87;
  if (order >= kFirstOrderOfScene3) return 77;
  return order >= kFirstOrderOfScene2 ? 67 : 100;
}

// Semitones above A minor: the theme comes back a whole tone higher.
int liftOf(int order) { return order >= kFirstOrderOfScene5 && order < kSongOrders - 1 ? 2 : 0; }

Chord lifted(Chord chord, int semitones) {
  chord.root = (chord.root + semitones) % 12;
  return chord;
}

// Bass lines, one sixteenth a character: R root, O octave, 5 fifth, . hold.
const char* bassLine(Bass bass) {
  switch (bass) {
    case S::None: return "";
    case S::Hold: return "R...............";
    case S::Eighths: return "R.R.R.R.O.R.R.R.";
    case S::Groove: return "R..R..R.O..R.5.R";
    case S::Walk: return "R...5...O...5.R.";
    case S::Drive: return "R.ORR.ORR.ORR.OR";
  }
  return "";
}

// The bass line's weight in percent of its written volumes: light under
// the opening's bells and the build, whose top carries them, so that the
// drop into scene 2 brings the low end in full.
int bassWeightOf(int order) { return order < kFirstOrderOfScene2 ? 75 : 100; }

void writeBassBar(Score& score, int barStart, Bass bass, const Chord& chord, int weight) {
  const int root = bassRoot(chord);
  const char* line = bassLine(bass);
  for (int step = 0; line[step] != '\0'; ++step) {
    const char mark = line[step];
    if (mark == '.') continue;
    const int pitch = mark == 'O' ? root + 12 : mark == '5' ? root + 7 : root;
    score.note(barStart + step * kStepRows, kBassChannel, Instrument::Bass, pitch,
               (step == 0 ? 40 : 35) * weight / 100);
  }
}

// Rising and falling through the chord, a sixteenth a note, from `firstStep`.
void writeArpBar(Score& score, int barStart, const std::vector<int>& voicing, int firstStep = 0) {
  const std::array<int, 4> tones = {voicing[0] + 12, voicing[1] + 12, voicing[2] + 12, voicing[0] + 24};
  constexpr std::array<int, 6> kShape = {0, 1, 2, 3, 2, 1};
  for (int step = firstStep; step < 16; ++step)
    score.note(barStart + step * kStepRows, kArpChannel, Instrument::Pluck, tones[kShape[step % 6]],
               step % 8 == 0 ? 46 : 36);
}

std::vector<std::string> tokens(const char* text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

int leadVolume(Instrument voice) { return voice == Instrument::Bell ? 60 : 44; }

// What the echo channel plays beside the lead.
enum class LeadShadow {
  Echo,            // the melody a dotted eighth later, softer, on the other side
  OctaveAboveBell  // the climax: the melody an octave up on the bell, with it
};

LeadShadow shadowOf(int order) {
  return order >= kFirstOrderOfClimax && order < kSongOrders - 1 ? LeadShadow::OctaveAboveBell : LeadShadow::Echo;
}

void writeLead(Score& score, int orderStart, const char* melody, Instrument voice, int lift, LeadShadow shadow) {
  const std::vector<std::string> words = tokens(melody);
  const int volume = leadVolume(voice);
  int heldSince = -1;
  for (size_t i = 0; i < words.size(); ++i) {
    const int row = orderStart + static_cast<int>(i) * kEighthRows;
    const std::string& word = words[i];
    if (word == ".") {
      // A held lead note starts to sing with vibrato after an eighth.
      if (voice == Instrument::Lead && heldSince >= 0)
        for (int r = row; r < row + kEighthRows; ++r) score.effect(r, kLeadChannel, {kVibrato, 0x42});
      continue;
    }
    if (word == "-") {
      heldSince = -1;
      score.volume(row, kLeadChannel, 0);
      score.volume(shadow == LeadShadow::Echo ? row + kEchoDelay : row, kEchoChannel, 0);
      continue;
    }
    const int pitch = pitchOf(word) + lift;
    heldSince = row;
    score.note(row, kLeadChannel, voice, pitch, volume);
    if (shadow == LeadShadow::Echo)
      score.note(row + kEchoDelay, kEchoChannel, voice, pitch, volume / 2);
    else
      score.note(row, kEchoChannel, Instrument::Bell, pitch + 12, volume);
  }
}

void writeSnareRoll(Score& score, int from, int to, int startVolume, int endVolume) {
  for (int row = from; row < to; ++row)
    score.note(row, kSnareChannel, Instrument::Snare, 60,
               startVolume + (endVolume - startVolume) * (row - from) / (to - from));
}

// Volume steps every other row from `from` to `to` on the three pad voices.
void padRamp(Score& score, int from, int to, int startVolume, int endVolume) {
  for (int row = from; row <= to; row += 2)
    for (int channel : {kPadChannel1, kPadChannel2, kPadChannel3})
      score.volume(row, channel, startVolume + (endVolume - startVolume) * (row - from) / (to - from));
}

// A tom: the kick sample played higher.
void writeTom(Score& score, int row, int pitch) { score.note(row, kCymbalChannel, Instrument::Kick, pitch, 46); }

// The rows the scenes wait for, and the build-ups and the ending.
void writeCues(Score& score, const std::vector<std::vector<int>>& voicings) {
  const auto at = [](int order, int row) { return order * kGdmRows + row; };
  // The opening swells in from nothing: its first rows are silent, for
  // they also play under the closing fade, when the song has come round
  // again and the show stops it (within 64 retraces, under 12 rows).
  // The song keeps its own tempo when it comes round after the final slow-down.
  score.effect(at(0, 0), kKickChannel, {kSetSpeed, kSongSpeed});
  // The whole mix is set a little below the channels' sum, for headroom:
  // how loud it plays and how high its peaks reach were measured from
  // renders (bench/measure-song.sh).
  score.effect(at(0, 0), kSnareChannel, {kGlobalVolume, kMixLevel});
  for (int voice = 0; voice < 3; ++voice) {
    score.clear(at(0, 0), kPadChannel1 + voice);
    score.note(at(0, kSwellRow), kPadChannel1 + voice, Instrument::Pad, voicings[0][voice], 0);
  }
  padRamp(score, at(0, kSwellRow), at(0, 52), 0, kSongPlan[0].padVolume);
  // Order 2, row 48: the picture gives way to the logo; a riser, the arp and a bass note.
  score.note(at(2, 48), kCymbalChannel, Instrument::Riser, 60, 34);
  writeArpBar(score, at(2, kBarRows), voicings[2 * 2 + 1], 8);
  score.note(at(2, 48), kBassChannel, Instrument::Bass, bassRoot(chordOf("F")), 50);
  // Order 3: the logo's fade-in ends in row 6, and only then does the beat
  // come in; until then the riser rings on alone.
  for (int row = at(3, 0); row < at(3, kLogoShownRow); ++row)
    for (int channel = 0; channel < kChannelCount; ++channel) score.clear(row, channel);
  writeAccent(score, Accent::Crash, at(3, kLogoShownRow), {.kick = 60, .crash = kSongPlan[3].crash});
  score.note(at(3, kLogoShownRow), kBassChannel, Instrument::Bass, bassRoot(chordOf(kSongPlan[3].chords[0])), 30);
  for (int voice = 0; voice < 3; ++voice)
    score.note(at(3, kLogoShownRow), kPadChannel1 + voice, Instrument::Pad, voicings[3 * 2][voice],
               kSongPlan[3].padVolume);
  // Order 3, row 32: the plasma's flash; a crash.
  score.note(at(3, 32), kCymbalChannel, Instrument::Crash, 60, 44);
  // Order 4, row 48: the strobe; a snare roll and a riser to the drop.
  writeSnareRoll(score, at(4, 48), at(5, 0), 18, 54);
  score.note(at(4, 48), kCymbalChannel, Instrument::Riser, 60, 40);
  padRamp(score, at(4, 48), at(4, 62), kSongPlan[4].padVolume, 54);
  // Orders 5 and 6, row 31: the field switches; a tom, then the arp (5) or
  // the busier hats (6) take the second bar.
  writeTom(score, at(5, 31), 67);
  score.note(at(5, 31), kArpChannel, Instrument::Pluck, voicings[5 * 2 + 1][2] + 12, 30);
  writeTom(score, at(6, 31), 64);
  score.note(at(6, 31), kHatChannel, Instrument::OpenHat, 60, 40);
  // Order 12: the cross-fade builds row by row.
  writeSnareRoll(score, at(12, 32), at(12, 48), 14, 30);
  writeSnareRoll(score, at(12, 48), at(13, 0), 30, 52);
  padRamp(score, at(12, 0), at(12, 62), kSongPlan[12].padVolume, 54);
  score.note(at(12, 48), kCymbalChannel, Instrument::Riser, 60, 36);
  // The breakdown of scene 3 and the end of scene 4 lift back with rolls.
  writeSnareRoll(score, at(30, 48), at(31, 0), 16, 48);
  writeSnareRoll(score, at(49, 48), at(50, 0), 18, 54);
  score.note(at(49, 48), kCymbalChannel, Instrument::Riser, 60, 40);
  // Order 61: the farewell slows down and fades away.
  score.effect(at(61, 40), kKickChannel, {kSetSpeed, 5});
  score.effect(at(61, 52), kKickChannel, {kSetSpeed, 6});
  score.effect(at(61, 58), kKickChannel, {kSetSpeed, 8});
  padRamp(score, at(61, 16), at(61, 62), kSongPlan[61].padVolume, 0);
  // The held lead and its echo fade out with the pads: nothing is left
  // sounding when the song comes round.
  for (int row = 52; row < 64; ++row) {
    score.volume(at(61, row), kLeadChannel, 30 - 30 * (row - 52) / 11);
    score.volume(at(61, row), kEchoChannel, 12 - 12 * (row - 52) / 11);
  }
  score.note(at(61, 32), kArpChannel, Instrument::Bell, pitchOf("A5"), 26);
  score.note(at(61, 48), kArpChannel, Instrument::Bell, pitchOf("E5"), 20);
}

}  // namespace

GdmSong composeSong() {
  const auto instruments = synthesizeInstruments();
  Score score(kSongOrders, instruments);
  std::vector<std::vector<int>> voicings;
  std::vector<int> voicing;
  for (int order = 0; order < kSongOrders; ++order) {
    const OrderPlan& plan = kSongPlan[order];
    const int orderStart = order * kGdmRows;
    score.setLevel(levelOf(plan) * sceneLevelOf(order) / 100);
    for (int bar = 0; bar < 2; ++bar) {
      const int barStart = orderStart + bar * kBarRows;
      const Chord chord = lifted(chordOf(plan.chords[bar]), liftOf(order));
      voicing = voiceChord(chord, voicing, 55);
      voicings.push_back(voicing);
      const bool chordChanges = bar == 0 || std::string_view(plan.chords[0]) != plan.chords[1];
      if (plan.padVolume > 0 && chordChanges)
        for (int voice = 0; voice < 3; ++voice)
          score.note(barStart, kPadChannel1 + voice, Instrument::Pad, voicing[voice], plan.padVolume);
      writeDrumBar(score, barStart, plan.drums[bar], bar, order);
      writeBassBar(score, barStart, plan.bass[bar], chord, bassWeightOf(order));
      if (plan.arp[bar]) writeArpBar(score, barStart, voicing);
      if (order >= kFirstOrderOfClimax && order < kSongOrders - 1) writeRideBar(score, barStart, bar);
    }
    // The accented orders open with it on their first row; the first
    // order swells in from silence instead.
    if (const auto accent = accentOf(order); order > 0 && accent)
      writeAccent(score, *accent, orderStart, {.kick = order < 3 ? 32 : 50, .crash = plan.crash});
    if (plan.lead != nullptr) writeLead(score, orderStart, plan.lead, plan.leadVoice, liftOf(order), shadowOf(order));
  }
  score.setLevel(100);
  writeCues(score, voicings);

  GdmSong song = score.toSong();
  song.title = "Vantrel";
  song.musician = "The Vantrel project";
  song.speed = kSongSpeed;
  song.bpm = kSongBpm;
  song.masterVolume = 64;
  //       kick snare hat cymbal bass pad1 pad2 pad3 lead arp echo shaker
  song.pan = {8, 5, 15, 1, 8, 0, 15, 1, 2, 15, 14, 0};
  return song;
}

}  // namespace vantrel::data
