#include "data/song.h"

#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/accents.h"
#include "data/harmony.h"
#include "data/instruments.h"
#include "data/score.h"

namespace vantrel::data {
namespace {

// A bar is 32 rows: quarter notes of 8 rows, sixteenths of 2.
constexpr int kBarRows = 32;
constexpr int kStepRows = 2;
constexpr int kEighthRows = 4;
constexpr int kEchoDelay = 6;  // a dotted eighth
constexpr uint8_t kMixLevel = 52;  // the global volume, of 64
// Order 0's row where the swell begins: after the show has stopped the
// music, when the song has come round to order 0 at the end.
constexpr int kSwellRow = 14;
// Order 3's row in which the logo has faded in (128 retraces after order 2,
// row 48).
constexpr int kLogoShownRow = 6;
constexpr int kFirstOrderOfScene2 = 5;
constexpr int kFirstOrderOfScene4 = 35;
constexpr int kFirstOrderOfScene5 = 50;
constexpr int kFirstOrderOfClimax = 58;

enum class Drums { None, Hats, Four, FourSnare, Groove, Groove16, Breakdown, Break, Driving, Thin };
enum class Bass { None, Hold, Eighths, Groove, Walk, Drive };

struct OrderPlan {
  std::array<const char*, 2> chords;
  std::array<Drums, 2> drums;
  std::array<Bass, 2> bass;
  int padVolume;  // 0: pads rest (the chord still changes in the bass)
  std::array<bool, 2> arp;
  const char* lead;  // sixteen eighth notes: a pitch, "." holds, "-" rests; nullptr: none
  Instrument leadVoice;
  int crash;  // the accent cymbal at the order's first row
};

constexpr Instrument L = Instrument::Lead;
constexpr Instrument B = Instrument::Bell;
using D = Drums;
using S = Bass;

// The melodies, one order (two bars) each.
constexpr const char* kThemeA1 = "A4 . C5 . E5 . . D5 C5 . A4 . . . - -";
constexpr const char* kThemeA2 = "G4 . C5 . E5 . G5 . F5 . E5 . D5 . . -";
constexpr const char* kThemeA3 = "A5 . G5 . E5 . . C5 D5 . C5 . A4 . . -";
constexpr const char* kThemeA4 = "E5 . D5 . C5 . D5 . B4 . . . G4 . - -";
constexpr const char* kThemeA4Lift = "E5 . D5 . C5 . D5 . B4 . . . G#4 . - -";
constexpr const char* kTurnFG = "C5 . . A4 C5 . D5 . D5 . . B4 D5 . E5 .";
constexpr const char* kTurnEmAm = "E5 . . . G5 . E5 . A5 . . . . . . -";
constexpr const char* kTurnFGUp = "F5 . E5 . C5 . A4 . B4 . D5 . G5 . . .";
constexpr const char* kTurnDmE = "F5 . . E5 D5 . A4 . B4 . . . G#4 . . -";
constexpr const char* kThemeB1 = "E5 . G5 . C6 . G5 . B5 . . . D5 . G5 .";
constexpr const char* kThemeB2 = "C6 . B5 . A5 . E5 . G5 . . . B4 . E5 .";
constexpr const char* kThemeB3 = "A5 . C6 . A5 . F5 . G5 . E5 . C5 . . -";
constexpr const char* kThemeB4 = "D5 . F5 . A5 . F5 . G5 . . . B5 . D6 .";
constexpr const char* kThemeB5 = "E5 . G5 . C6 . . . A5 . . . E5 . . -";
constexpr const char* kThemeB6 = "F5 . A5 . C6 . A5 . B5 . G5 . D5 . . -";
constexpr const char* kThemeB7 = "G5 . B5 . E5 . G5 . A5 . . . . . . -";
constexpr const char* kThemeB8 = "F5 . E5 . D5 . . A4 B4 . . . G#4 . B4 .";
constexpr const char* kRiffC1 = "A4 A4 C5 A4 D5 . C5 . B4 B4 D5 B4 G5 . D5 .";
constexpr const char* kRiffC2 = "A4 A4 C5 A4 F5 . E5 . G#4 G#4 B4 G#4 E5 . . -";
constexpr const char* kRiffC3 = "E5 . A5 . G5 . E5 . G5 . . E5 C5 . . -";
constexpr const char* kRiffC4 = "F5 . D5 . A4 . D5 . E5 . . . B4 . G#4 .";
constexpr const char* kRiffC1High = "A5 A5 C6 A5 D6 . C6 . B5 B5 D6 B5 G5 . D6 .";
constexpr const char* kRiffC2High = "A5 A5 C6 A5 F5 . E5 . G#5 G#5 B5 G#5 E6 . . -";
constexpr const char* kReturnDmAm = "F5 . E5 . D5 . C5 . E5 . . . A4 . . -";
constexpr const char* kFarewell = "E5 . D5 . C5 . . . B4 . . . A4 . . .";
constexpr const char* kBellsOpen = "- . . . . . . . E5 . . . D5 . C5 .";
constexpr const char* kBellsRise = "E5 . . . G5 . . . D5 . . . . . . .";
constexpr const char* kBellsTurn = "C5 . . . E5 . A5 . G5 . . . E5 . . .";

// Orders 0..2 open calmly, 3..4 build, then scene by scene: 5..19, 20..34,
// 35..49 and 50..61 with the farewell in the last order.
const std::array<OrderPlan, kSongOrders> kPlan = {{
    {{"Am", "F"}, {D::None, D::None}, {S::None, S::None}, 32, {false, false}, kBellsOpen, B, 16},
    {{"C", "G"}, {D::None, D::None}, {S::Hold, S::Hold}, 35, {false, false}, kBellsRise, B, 18},
    {{"Am", "F"}, {D::None, D::None}, {S::Hold, S::None}, 38, {false, false}, kBellsTurn, B, 20},
    {{"C", "G"}, {D::Hats, D::Four}, {S::Hold, S::Eighths}, 35, {true, true}, nullptr, L, 30},
    {{"F", "G"}, {D::FourSnare, D::FourSnare}, {S::Eighths, S::Eighths}, 38, {true, true}, nullptr, L, 36},
    // Scene 2: the groove arrives; the pictures of 7..9 get the theme over a breakdown.
    {{"Am", "F"}, {D::Groove, D::Groove}, {S::Groove, S::Groove}, 34, {false, true}, nullptr, L, 46},
    {{"C", "G"}, {D::Groove, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, nullptr, L, 42},
    {{"Am", "F"}, {D::Breakdown, D::Breakdown}, {S::Hold, S::Hold}, 42, {false, false}, kThemeA1, L, 40},
    {{"C", "G"}, {D::Breakdown, D::Breakdown}, {S::Hold, S::Hold}, 42, {false, false}, kThemeA2, L, 34},
    {{"Dm", "E"}, {D::Breakdown, D::Breakdown}, {S::Hold, S::Hold}, 42, {false, false}, kTurnDmE, L, 34},
    {{"Am", "F"}, {D::Four, D::Four}, {S::Eighths, S::Eighths}, 32, {true, true}, nullptr, L, 40},
    {{"C", "G"}, {D::Groove, D::Groove}, {S::Groove, S::Groove}, 32, {true, true}, nullptr, L, 42},
    {{"F", "G"}, {D::FourSnare, D::FourSnare}, {S::Eighths, S::Eighths}, 24, {true, true}, nullptr, L, 40},
    {{"Am", "F"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kThemeA1, L, 48},
    {{"C", "G"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kThemeA2, L, 42},
    {{"Am", "F"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kThemeA3, L, 42},
    {{"C", "E"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kThemeA4Lift, L, 42},
    {{"F", "G"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kTurnFG, L, 44},
    {{"Em", "Am"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kTurnEmAm, L, 42},
    {{"F", "G"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 34, {true, true}, kTurnFGUp, L, 42},
    // Scene 3: brighter, a broken beat and a walking bass, the theme up high.
    {{"C", "G"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB1, L, 48},
    {{"Am", "Em"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB2, L, 42},
    {{"F", "C"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB3, L, 42},
    {{"Dm", "G"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB4, L, 42},
    {{"C", "G"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 35, {true, true}, kThemeB1, B, 44},
    {{"Am", "Em"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 35, {true, true}, kThemeB2, B, 40},
    {{"F", "C"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 35, {true, true}, kThemeB3, B, 40},
    {{"Dm", "G"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 35, {true, true}, kThemeB4, B, 40},
    {{"F", "G"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 34, {true, true}, nullptr, L, 42},
    {{"Em", "Am"}, {D::Breakdown, D::Breakdown}, {S::Hold, S::Hold}, 43, {false, true}, kBellsRise, B, 36},
    {{"F", "G"}, {D::Breakdown, D::FourSnare}, {S::Hold, S::Eighths}, 43, {true, true}, nullptr, L, 34},
    {{"C", "Am"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB5, L, 48},
    {{"F", "G"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB6, L, 42},
    {{"Em", "Am"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB7, L, 42},
    {{"Dm", "E"}, {D::Break, D::Break}, {S::Walk, S::Walk}, 32, {true, true}, kThemeB8, L, 44},
    // Scene 4: darker and driving, four to the floor, sixteenth bass, a riff.
    {{"Am", "G"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, nullptr, L, 50},
    {{"F", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, nullptr, L, 44},
    {{"Am", "C"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, nullptr, L, 44},
    {{"Dm", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, nullptr, L, 44},
    {{"Am", "G"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC1, L, 48},
    {{"F", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC2, L, 44},
    {{"Am", "C"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC3, L, 44},
    {{"Dm", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC4, L, 44},
    {{"Am", "G"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC1High, L, 48},
    {{"F", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC2High, L, 44},
    {{"Am", "C"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC3, L, 44},
    {{"Dm", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kRiffC4, L, 44},
    {{"F", "G"}, {D::Breakdown, D::Breakdown}, {S::Hold, S::Hold}, 34, {false, true}, nullptr, L, 40},
    {{"Dm", "E"}, {D::Breakdown, D::Four}, {S::Hold, S::Eighths}, 34, {true, true}, nullptr, L, 40},
    {{"F", "F#"}, {D::FourSnare, D::FourSnare}, {S::Eighths, S::Eighths}, 35, {true, true}, nullptr, L, 42},
    // Scene 5: the theme returns in full, a whole tone up, thins out, then
    // drives to the climax before the farewell, back in A minor.
    {{"Am", "F"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 38, {true, true}, kThemeA1, L, 50},
    {{"C", "G"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 38, {true, true}, kThemeA2, L, 42},
    {{"Am", "F"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 38, {true, true}, kThemeA3, L, 42},
    {{"C", "G"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 38, {true, true}, kThemeA4, L, 42},
    {{"Dm", "Am"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 38, {true, true}, kReturnDmAm, L, 42},
    {{"F", "G"}, {D::Groove16, D::Groove16}, {S::Groove, S::Groove}, 38, {true, true}, kTurnFG, L, 42},
    {{"Am", "F"}, {D::Thin, D::Thin}, {S::Hold, S::Hold}, 38, {true, true}, kThemeA1, B, 40},
    {{"C", "G"}, {D::Thin, D::Thin}, {S::Hold, S::Hold}, 38, {true, true}, kThemeA2, B, 24},
    {{"Am", "F"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kThemeA3, L, 44},
    {{"Dm", "E"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kTurnDmE, L, 42},
    {{"F", "G"}, {D::Driving, D::Driving}, {S::Drive, S::Drive}, 38, {true, true}, kTurnFGUp, L, 48},
    {{"Am", "Am"}, {D::None, D::None}, {S::Hold, S::None}, 43, {false, false}, kFarewell, L, 52},
}};

// Drum lines, one sixteenth a character: X accent, x strong, o medium, g ghost.
struct DrumBar {
  const char* kick;
  const char* snare;
  const char* hat;
  const char* openHat;
};

DrumBar drumBar(Drums drums, int bar) {
  switch (drums) {
    case D::None: return {"", "", "", ""};
    case D::Hats: return {"", "", "x.o.x.o.x.o.x.o.", ""};
    case D::Four: return {"X...x...X...x...", "", "..o...o...o...o.", ""};
    case D::FourSnare: return {"X...x...X...x...", "....x.......x...", "o.x.o.x.o.x.o.x.", ""};
    case D::Groove:
      return bar == 0 ? DrumBar{"X.......x.x.....", "....X.......X...", "x.o.x.o.x.o.x.og", ""}
                      : DrumBar{"X.......x...x...", "....X.......X..g", "x.o.x.o.x.o.x...", "..............o."};
    case D::Groove16:
      return bar == 0 ? DrumBar{"X.......x.x.....", "....X.......X...", "xgogxgogxgogxgog", ""}
                      : DrumBar{"X.......x...x...", "....X..g....X.g.", "xgogxgogxgogxg..", "..............o."};
    case D::Breakdown: return {"X...............", "", "....o.......o...", ""};
    case D::Break:
      return bar == 0 ? DrumBar{"X.....x...x.....", "....X..g.g..X...", "x.o.x.o.x.o.x.o.", ""}
                      : DrumBar{"X.....x...x..x..", "....X..g.g..X..g", "x.o.x.o.x.o.x...", "..............o."};
    case D::Driving: return {"X...x...X...o...", "....X.......o...", "xgogxgogxgogogog", "..o...o...o...o."};
    case D::Thin: return {"x.......x.......", "....o.......o...", "o.o.o.o.o.o.o.o.", ""};
  }
  return {"", "", "", ""};
}

int drumVolume(char mark) {
  switch (mark) {
    case 'X': return 64;
    case 'x': return 54;
    case 'o': return 42;
    case 'g': return 30;
    default: return 0;
  }
}

// Sixteenths on the shaker wherever the beat is busy, leaning on the
// off-beat eighths.
void writeShakerBar(Score& score, int barStart, Drums drums) {
  if (drums == D::None || drums == D::Hats || drums == D::Four || drums == D::Breakdown || drums == D::Thin) return;
  for (int step = 0; step < 16; ++step)
    score.note(barStart + step * kStepRows, kShakerChannel, Instrument::Shaker, 60,
               step % 4 == 2 ? 52 : step % 2 == 1 ? 30 : 40);
}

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

// The song's arc: scenes 2 and 3 sit lower than scenes 4 and 5, which
// carry the climax (percent of the written volumes).
int sceneLevelOf(int order) {
  if (order >= kFirstOrderOfClimax) return 97;
  if (order >= kFirstOrderOfScene4) return 96;
  return order >= kFirstOrderOfScene2 ? 80 : 100;
}

// The climax rides on over the beat: a cymbal on every eighth but the
// first, stronger off the beat, so its accent rings on at the order's start.
void writeRideBar(Score& score, int barStart, int bar) {
  for (int step = bar == 0 ? 2 : 0; step < 16; step += 2)
    score.note(barStart + step * kStepRows, kCymbalChannel, Instrument::OpenHat, 60, step % 4 == 2 ? 20 : 12);
}

// Semitones above A minor: the theme comes back a whole tone higher.
int liftOf(int order) { return order >= kFirstOrderOfScene5 && order < kSongOrders - 1 ? 2 : 0; }

Chord lifted(Chord chord, int semitones) {
  chord.root = (chord.root + semitones) % 12;
  return chord;
}

void writeDrumLine(Score& score, int barStart, const char* line, int channel, Instrument instrument, int scale) {
  for (int step = 0; line[step] != '\0'; ++step)
    if (const int volume = drumVolume(line[step]); volume > 0)
      score.note(barStart + step * kStepRows, channel, instrument, 60, volume * scale / 64);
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

void writeBassBar(Score& score, int barStart, Bass bass, const Chord& chord) {
  const int root = bassRoot(chord);
  const char* line = bassLine(bass);
  for (int step = 0; line[step] != '\0'; ++step) {
    const char mark = line[step];
    if (mark == '.') continue;
    const int pitch = mark == 'O' ? root + 12 : mark == '5' ? root + 7 : root;
    score.note(barStart + step * kStepRows, kBassChannel, Instrument::Bass, pitch, step == 0 ? 30 : 26);
  }
}

// Rising and falling through the chord, a sixteenth a note, from `firstStep`.
void writeArpBar(Score& score, int barStart, const std::vector<int>& voicing, int firstStep = 0) {
  const std::array<int, 4> tones = {voicing[0] + 12, voicing[1] + 12, voicing[2] + 12, voicing[0] + 24};
  constexpr std::array<int, 6> kShape = {0, 1, 2, 3, 2, 1};
  for (int step = firstStep; step < 16; ++step)
    score.note(barStart + step * kStepRows, kArpChannel, Instrument::Pluck, tones[kShape[step % 6]],
               step % 8 == 0 ? 40 : 30);
}

std::vector<std::string> tokens(const char* text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

int leadVolume(Instrument voice) { return voice == Instrument::Bell ? 50 : 44; }

// The melody and its echo, a dotted eighth later, softer, on the other side.
void writeLead(Score& score, int orderStart, const char* melody, Instrument voice, int lift) {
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
      score.volume(row + kEchoDelay, kEchoChannel, 0);
      continue;
    }
    const int pitch = pitchOf(word) + lift;
    heldSince = row;
    score.note(row, kLeadChannel, voice, pitch, volume);
    score.note(row + kEchoDelay, kEchoChannel, voice, pitch, volume * 2 / 5);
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
  padRamp(score, at(0, kSwellRow), at(0, 52), 0, kPlan[0].padVolume);
  // Order 2, row 48: the picture gives way to the logo; a riser, the arp and a bass note.
  score.note(at(2, 48), kCymbalChannel, Instrument::Riser, 60, 34);
  writeArpBar(score, at(2, kBarRows), voicings[2 * 2 + 1], 8);
  score.note(at(2, 48), kBassChannel, Instrument::Bass, bassRoot(chordOf("F")), 50);
  // Order 3: the logo's fade-in ends in row 6, and only then does the beat
  // come in; until then the riser rings on alone.
  for (int row = at(3, 0); row < at(3, kLogoShownRow); ++row)
    for (int channel = 0; channel < kChannelCount; ++channel) score.clear(row, channel);
  writeAccent(score, Accent::Crash, at(3, kLogoShownRow), {.kick = 60, .crash = kPlan[3].crash});
  score.note(at(3, kLogoShownRow), kBassChannel, Instrument::Bass, bassRoot(chordOf(kPlan[3].chords[0])), 30);
  for (int voice = 0; voice < 3; ++voice)
    score.note(at(3, kLogoShownRow), kPadChannel1 + voice, Instrument::Pad, voicings[3 * 2][voice], kPlan[3].padVolume);
  // Order 3, row 32: the plasma's flash; a crash.
  score.note(at(3, 32), kCymbalChannel, Instrument::Crash, 60, 44);
  // Order 4, row 48: the strobe; a snare roll and a riser to the drop.
  writeSnareRoll(score, at(4, 48), at(5, 0), 18, 54);
  score.note(at(4, 48), kCymbalChannel, Instrument::Riser, 60, 40);
  padRamp(score, at(4, 48), at(4, 62), kPlan[4].padVolume, 54);
  // Orders 5 and 6, row 31: the field switches; a tom, then the arp (5) or
  // the busier hats (6) take the second bar.
  writeTom(score, at(5, 31), 67);
  score.note(at(5, 31), kArpChannel, Instrument::Pluck, voicings[5 * 2 + 1][2] + 12, 30);
  writeTom(score, at(6, 31), 64);
  score.note(at(6, 31), kHatChannel, Instrument::OpenHat, 60, 40);
  // Order 12: the cross-fade builds row by row.
  writeSnareRoll(score, at(12, 32), at(12, 48), 14, 30);
  writeSnareRoll(score, at(12, 48), at(13, 0), 30, 52);
  padRamp(score, at(12, 0), at(12, 62), kPlan[12].padVolume, 54);
  score.note(at(12, 48), kCymbalChannel, Instrument::Riser, 60, 36);
  // The breakdown of scene 3 and the end of scene 4 lift back with rolls.
  writeSnareRoll(score, at(30, 48), at(31, 0), 16, 48);
  writeSnareRoll(score, at(49, 48), at(50, 0), 18, 54);
  score.note(at(49, 48), kCymbalChannel, Instrument::Riser, 60, 40);
  // Order 61: the farewell slows down and fades away.
  score.effect(at(61, 40), kKickChannel, {kSetSpeed, 5});
  score.effect(at(61, 52), kKickChannel, {kSetSpeed, 6});
  score.effect(at(61, 58), kKickChannel, {kSetSpeed, 8});
  padRamp(score, at(61, 16), at(61, 62), kPlan[61].padVolume, 0);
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
    const OrderPlan& plan = kPlan[order];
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
      const DrumBar drums = drumBar(plan.drums[bar], bar);
      writeDrumLine(score, barStart, drums.kick, kKickChannel, Instrument::Kick, 56);
      writeDrumLine(score, barStart, drums.snare, kSnareChannel, Instrument::Snare, 64);
      writeDrumLine(score, barStart, drums.hat, kHatChannel, Instrument::ClosedHat, 64);
      writeDrumLine(score, barStart, drums.openHat, kHatChannel, Instrument::OpenHat, 56);
      writeShakerBar(score, barStart, plan.drums[bar]);
      writeBassBar(score, barStart, plan.bass[bar], chord);
      if (plan.arp[bar]) writeArpBar(score, barStart, voicing);
      if (order >= kFirstOrderOfClimax && order < kSongOrders - 1) writeRideBar(score, barStart, bar);
    }
    // Every order but the first opens with an accent on its first row; the
    // first swells in from silence instead.
    if (order > 0) writeAccent(score, accentOf(order), orderStart, {.kick = order < 3 ? 36 : 60, .crash = plan.crash});
    if (plan.lead != nullptr) writeLead(score, orderStart, plan.lead, plan.leadVoice, liftOf(order));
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
  song.pan = {8, 7, 10, 6, 8, 3, 12, 8, 6, 10, 11, 5};
  return song;
}

}  // namespace vantrel::data
