// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Songs that keep a run in one kind of loop for a long time, for stopping
// runs in the middle of it: scene 1's waiting passes (no retrace) through
// order 0, or its plasma (a frame every retrace) through order 4.
#include <cstdint>
#include <vector>

#include "data/gdm_writer.h"
#include "support/tone_sample.h"

namespace vantrel::testing {

// Four channels, a note every other row; `orders` over `patterns` patterns
// at one tick a row and 255 BPM, so each is over in about 0.2 s.
inline data::GdmSong quickSong(std::vector<uint8_t> orders, int patterns) {
  data::GdmSong song;
  song.channels = 4;
  song.speed = 1;
  song.bpm = 255;
  song.samples = {toneSample()};
  song.patterns.resize(static_cast<size_t>(patterns));
  for (data::GdmPattern& pattern : song.patterns)
    for (int row = 0; row < data::kGdmRows; row += 2)
      pattern.cells[row][row % 4] = {static_cast<uint8_t>(0x41 + row % 12), 1, {}};
  song.orders = std::move(orders);
  return song;
}

// How long a pattern made endless lasts: each row held `rowHolds` times
// (1..16) at 31 ticks and 32 BPM, about 2.4 s a time, and the pattern
// played `plays` times (1..16).
struct Endless {
  int rowHolds = 16;
  int plays = 1;
};

// The default, about 41 minutes of the show's clock; the song check plays it
// all before the show starts, within a time limit of its own, so a longer
// song would not pass it on a loaded machine. Music that is heard is mixed
// in the song check too and costs more: ten minutes of it (rowHolds 4, one
// play) are enough to stop a recording in.
inline void makeEndless(data::GdmPattern& pattern, const Endless& endless = {}) {
  for (auto& row : pattern.cells) {
    row[0].effects = {{0x0F, 31}};
    row[1].effects = {{0x1F, 32}};
    row[2].effects = {{0x0E, static_cast<uint8_t>(0xE0 + endless.rowHolds - 1)}};
  }
  if (endless.plays > 1) {
    pattern.cells[0][3].effects = {{0x0E, 0x60}};
    pattern.cells[data::kGdmRows - 1][3].effects = {{0x0E, static_cast<uint8_t>(0x60 + endless.plays - 1)}};
  }
}

inline constexpr Endless kHeardEndless{4, 1};

// Scene 1 waits in passes without a retrace through order 0.
inline std::vector<uint8_t> waitingSongOf(const Endless& endless) {
  data::GdmSong song = quickSong({0, 1, 2}, 3);
  makeEndless(song.patterns[0], endless);
  return data::writeGdm(song);
}

// Orders 0 to 3 are over at once; the plasma of order 4 draws frames.
inline std::vector<uint8_t> drawingSongOf(const Endless& endless) {
  data::GdmSong song = quickSong({0, 1, 2, 1, 3}, 4);
  makeEndless(song.patterns[3], endless);
  return data::writeGdm(song);
}

inline std::vector<uint8_t> waitingSong() { return waitingSongOf({}); }
inline std::vector<uint8_t> drawingSong() { return drawingSongOf({}); }
// The same for recordings and the window, whose music is heard.
inline std::vector<uint8_t> heardWaitingSong() { return waitingSongOf(kHeardEndless); }
inline std::vector<uint8_t> heardDrawingSong() { return drawingSongOf(kHeardEndless); }

}  // namespace vantrel::testing
