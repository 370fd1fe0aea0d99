// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/song_patterns.h"

#include <cstdio>

namespace vantrel {

// Looks up cells of a loaded song and writes a cell as tracker text; a position off the song
// yields one shared empty cell, which prints as dots.
const SongCell& SongPatterns::cell(int order, int row, int channel) const {
  static const SongCell kEmpty;
  if (order < 0 || static_cast<size_t>(order) >= orders.size() || channel < 0 || channel >= channels) return kEmpty;
  const size_t pattern = orders[static_cast<size_t>(order)];
  if (pattern >= patterns.size() || row < 0 || row >= patterns[pattern].rows) return kEmpty;
  // Cells lie row by row: with 4 channels, row 2, channel 1 is cell 9.
  return patterns[pattern].cells[static_cast<size_t>(row * channels + channel)];
}

std::string trackerText(const SongCell& cell) {
  static constexpr const char* kNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
  char note[8] = "...";
  // Tested before the pitches, since 0x81 would otherwise print as "G#0".
  if (cell.note == kSongNoteOff) {
    std::snprintf(note, sizeof note, "===");
  } else if (cell.note > 0) {
    // Note 61 gives n = 60: name 0, octave 5, so "C-5".
    const int n = cell.note - 1;
    std::snprintf(note, sizeof note, "%s%d", kNames[n % 12], n / 12 % 10);
  }
  char instrument[4] = "..";
  // The remainder keeps the column two digits wide: instrument 100 shows as "00".
  if (cell.instrument > 0) std::snprintf(instrument, sizeof instrument, "%02d", cell.instrument % 100);
  char volume[4] = "..";
  if (cell.volume >= 0) std::snprintf(volume, sizeof volume, "%02d", cell.volume);
  char effect[8] = "...";
  if (cell.effect) std::snprintf(effect, sizeof effect, "%c%02X", cell.effect, cell.parameter);
  char text[32];
  std::snprintf(text, sizeof text, "%s %s %s %s", note, instrument, volume, effect);
  return text;
}

}  // namespace vantrel
