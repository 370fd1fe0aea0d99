// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Songs that keep a run in one kind of loop for a long time, for stopping
// runs in the middle of it: scene 1's waiting passes (no retrace) through
// order 0, or its plasma (a frame every retrace) through order 4.
#include <cstdint>
#include <vector>

#include "data/gdm_writer.h"
#include "tone_sample.h"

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
    for (int row = 0; row < data::kGdmRows; row += 2) pattern.cells[row][row % 4] = {static_cast<uint8_t>(0x41 + row % 12), 1, {}};
  song.orders = std::move(orders);
  return song;
}

// Every row held 16 times at 31 ticks and 32 BPM, and the whole pattern
// played 16 times: about 11 hours of the show's clock.
inline void makeEndless(data::GdmPattern& pattern) {
  for (auto& row : pattern.cells) {
    row[0].effects = {{0x0F, 31}};
    row[1].effects = {{0x1F, 32}};
    row[2].effects = {{0x0E, 0xEF}};
  }
  pattern.cells[0][3].effects = {{0x0E, 0x60}};
  pattern.cells[data::kGdmRows - 1][3].effects = {{0x0E, 0x6F}};
}

// Scene 1 waits in passes without a retrace through order 0.
inline std::vector<uint8_t> waitingSong() {
  data::GdmSong song = quickSong({0, 1, 2}, 3);
  makeEndless(song.patterns[0]);
  return data::writeGdm(song);
}

// Orders 0 to 3 are over at once; the plasma of order 4 draws frames.
inline std::vector<uint8_t> drawingSong() {
  data::GdmSong song = quickSong({0, 1, 2, 1, 3}, 4);
  makeEndless(song.patterns[3]);
  return data::writeGdm(song);
}

}  // namespace vantrel::testing
