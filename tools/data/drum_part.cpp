// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/drum_part.h"

namespace vantrel::data {
namespace {

using D = Drums;

// Drum lines, one sixteenth a character: X accent, x strong, o medium, g ghost.
struct DrumBar {
  // A line has one mark per step; an empty string leaves that drum silent for the bar.
  const char* kick;
  const char* snare;
  const char* hat;
  const char* openHat;
};

// Only Groove, Groove16 and Break look at `bar`: 0 takes the first pattern, any other value the
// second. Those second patterns leave step 14 of the closed hat empty, because the open hat sounds
// there on the same channel.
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
  // Reached only by a value the switch does not name; the empty lines then write no notes.
  return {"", "", "", ""};
}

// Levels before the line's scale is applied; 0 means a rest, which writes no note.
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
  // Patterns not listed here get the shaker, so a new quiet one must be added.
  if (drums == D::None || drums == D::Hats || drums == D::Four || drums == D::Breakdown || drums == D::Thin) return;
  for (int step = 0; step < 16; ++step)
    score.note(barStart + step * kStepRows, kShakerChannel, Instrument::Shaker, 60,
               step % 4 == 2   ? 52
               : step % 2 == 1 ? 30
                               : 40);
}

// Scale is in 64ths, rounded down: a kick marked x at scale 56 gives 54 * 56 / 64 = 47.
void writeDrumLine(Score& score, int barStart, const char* line, int channel, Instrument instrument, int scale) {
  for (int step = 0; line[step] != '\0'; ++step)
    if (const int volume = drumVolume(line[step]); volume > 0)
      score.note(barStart + step * kStepRows, channel, instrument, 60, volume * scale / 64);
}

}  // namespace

void writeDrumBar(Score& score, int barStart, Drums drums, int bar) {
  const DrumBar lines = drumBar(drums, bar);
  writeDrumLine(score, barStart, lines.kick, kKickChannel, Instrument::Kick, 56);
  writeDrumLine(score, barStart, lines.snare, kSnareChannel, Instrument::Snare, 64);
  writeDrumLine(score, barStart, lines.hat, kHatChannel, Instrument::ClosedHat, 64);
  // Driving marks steps 2, 6, 10 and 14 in both hat lines, so there the open hat's note is written
  // second on the same row and channel.
  writeDrumLine(score, barStart, lines.openHat, kHatChannel, Instrument::OpenHat, 56);
  writeShakerBar(score, barStart, drums);
}

// The climax rides on over the beat: a cymbal on every eighth but the
// first, stronger off the beat, so its accent rings on at the order's start.
void writeRideBar(Score& score, int barStart, int bar) {
  // Bar 0 starts at step 2 and gets seven strokes, other bars eight. Steps 2, 6, 10 and 14 take
  // volume 20, the rest 12.
  for (int step = bar == 0 ? 2 : 0; step < 16; step += 2)
    score.note(barStart + step * kStepRows, kCymbalChannel, Instrument::OpenHat, 60, step % 4 == 2 ? 20 : 12);
}

}  // namespace vantrel::data
