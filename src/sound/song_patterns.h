// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The song as the music engine loaded it, in tracker terms: the order list
// and every pattern's cells, as plain data for a study view. It comes from
// the engine's own module, so nothing reads the file a second time.
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

struct SongCell {
  uint8_t note = 0;        // 0: none; 1 is C-0, 13 C-1, ...; kSongNoteOff
  uint8_t instrument = 0;  // 1-based; 0: none
  int8_t volume = -1;      // 0..64 set on this row; -1: none
  char effect = 0;         // the tracker's effect letter; 0: none
  uint8_t parameter = 0;
};
inline constexpr uint8_t kSongNoteOff = 0x81;

struct SongPattern {
  int rows = 0;
  std::vector<SongCell> cells;  // row by row, `channels` cells each
};

struct SongPatterns {
  int channels = 0;
  std::vector<uint8_t> orders;  // the pattern each order plays
  std::vector<SongPattern> patterns;
  // The last row each order plays: a pattern break or a jump on a row
  // ends it there.
  std::vector<uint8_t> lastRows;

  // The cell, or an empty one off the pattern.
  const SongCell& cell(int order, int row, int channel) const;
};

// A cell as a tracker shows it, 13 characters: "C-5 01 40 G30", dots
// where the row sets nothing ("... .. .. ...").
std::string trackerText(const SongCell& cell);

}  // namespace vantrel
