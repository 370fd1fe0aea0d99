// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Writes GDM modules in the profile that libxmp and libopenmpt read alike:
// original format S3M, a pan map with no holes, 8-bit unsigned samples with
// a default volume, loops written as [begin, length).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::data {

struct GdmSample {
  std::string name;
  std::vector<uint8_t> pcm;  // unsigned 8-bit, 0x80 is silence
  bool loop = false;
  uint32_t loopBegin = 0;  // a looped sample loops [loopBegin, pcm.size())
  uint16_t c4Rate = 8363;
  uint8_t volume = 64;  // 0..64
};

struct GdmEffect {
  uint8_t number = 0;  // 0x01..0x1F
  uint8_t parameter = 0;
};

struct GdmCell {
  uint8_t note = 0;    // 0: none; else (octave << 4) | semitone (1 = C, .. 12 = B)
  uint8_t sample = 0;  // 1-based; 0 keeps the channel's last sample
  std::vector<GdmEffect> effects;
  bool empty() const { return note == 0 && sample == 0 && effects.empty(); }
};

inline constexpr int kGdmRows = 64;
inline constexpr int kGdmMaxChannels = 32;

struct GdmPattern {
  // cells[row][channel]; channels beyond the song's count are ignored.
  std::array<std::array<GdmCell, kGdmMaxChannels>, kGdmRows> cells{};
};

struct GdmSong {
  std::string title;
  std::string musician;
  int channels = 4;          // pan map entries 0..channels-1 are set, the rest 255
  std::vector<uint8_t> pan;  // 0..15 per channel (8 centre); missing entries are 8
  uint8_t masterVolume = 64;
  uint8_t speed = 6;            // ticks per row, 1..31
  uint8_t bpm = 125;            // 32..255
  std::vector<uint8_t> orders;  // pattern numbers
  std::vector<GdmPattern> patterns;
  std::vector<GdmSample> samples;
};

// The module's bytes. The writer makes sure the last channel is used at
// least once, and never writes an empty pattern.
std::vector<uint8_t> writeGdm(const GdmSong& song);

}  // namespace vantrel::data
