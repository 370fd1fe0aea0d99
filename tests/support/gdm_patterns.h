// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The tests' own reading of a GDM module's order list and patterns, from
// the file's bytes (see the byte layout in the GDM writer), with each cell
// written as a tracker shows it. A second reading beside the music
// engine's: the two share no code.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::testing {

struct GdmReadEffect {
  uint8_t number = 0, parameter = 0;
};

struct GdmReadCell {
  uint8_t note = 0;  // (octave << 4) | semitone 1..12; 0 none
  uint8_t sample = 0;
  std::vector<GdmReadEffect> effects;
};

struct GdmReading {
  int channels = 0;  // the pan map's entries before the first 255
  std::vector<uint8_t> orders;
  // patterns[p][row][channel]
  std::vector<std::vector<std::vector<GdmReadCell>>> patterns;
};

inline uint32_t gdmWord32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

inline std::optional<GdmReading> readGdmPatterns(const std::vector<uint8_t>& b) {
  if (b.size() < 157 || b[0] != 'G' || b[1] != 'D' || b[2] != 'M' || b[3] != 0xFE) return std::nullopt;
  GdmReading song;
  while (song.channels < 32 && b[81 + static_cast<size_t>(song.channels)] != 255) ++song.channels;
  const uint32_t orderAt = gdmWord32(b, 118);
  const size_t orders = b[122] + 1u;
  const uint32_t patternAt = gdmWord32(b, 123);
  const size_t patterns = b[127] + 1u;
  if (orderAt + orders > b.size()) return std::nullopt;
  song.orders.assign(b.begin() + orderAt, b.begin() + orderAt + static_cast<std::ptrdiff_t>(orders));
  size_t at = patternAt;
  for (size_t p = 0; p < patterns; ++p) {
    if (at + 2 > b.size()) return std::nullopt;
    const size_t end = at + (b[at] | b[at + 1] << 8);
    at += 2;
    auto& rows = song.patterns.emplace_back(64, std::vector<GdmReadCell>(static_cast<size_t>(song.channels)));
    for (size_t row = 0; row < 64 && at < end; ++row)
      for (uint8_t what; at < end && (what = b[at++]) != 0;) {
        GdmReadCell cell;
        if (what & 0x20) {
          cell.note = b[at++];
          cell.sample = b[at++];
        }
        if (what & 0x40)
          for (bool more = true; more;) {
            const uint8_t effect = b[at++];
            cell.effects.push_back({static_cast<uint8_t>(effect & 0x1F), b[at++]});
            more = effect & 0x20;
          }
        if ((what & 0x1F) < song.channels) rows[row][what & 0x1F] = cell;
      }
    at = end;
  }
  return song;
}

// As the study view writes a cell: note, instrument, volume, effect, with
// a set volume (0x0C) in the volume column and the effects named as a
// tracker names them: hex digits of the MOD numbering, 0 for the
// arpeggio (0x10), G for the global volume (0x13), T for the tempo (0x1F).
inline std::string gdmCellText(const GdmReadCell& cell, int octaveOffset) {
  static const char* const kNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
  std::string note = "...";
  if (cell.note) note = kNames[(cell.note & 0x0F) - 1] + std::to_string((cell.note >> 4 & 7) + octaveOffset);
  char instrument[4] = "..";
  if (cell.sample) std::snprintf(instrument, sizeof instrument, "%02d", cell.sample % 100);
  std::string volume = "..", effect = "...";
  for (const GdmReadEffect& e : cell.effects) {
    char text[8];
    if (e.number == 0x0C && volume == "..") {
      std::snprintf(text, sizeof text, "%02d", e.parameter > 64 ? 64 : e.parameter);
      volume = text;
    } else if (effect == "...") {
      const char letter = e.number == 0x10   ? '0'
                          : e.number == 0x13 ? 'G'
                          : e.number == 0x1F ? 'T'
                                             : "0123456789ABCDEF"[e.number & 0x0F];
      std::snprintf(text, sizeof text, "%c%02X", letter, e.parameter);
      effect = text;
    }
  }
  return note + " " + instrument + " " + volume + " " + effect;
}

}  // namespace vantrel::testing
