// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The song as one long run of rows, written part by part, then cut into
// one 64-row pattern per order.
#include <array>
#include <vector>

#include "data/gdm_writer.h"
#include "data/instruments.h"

namespace vantrel::data {

// What each channel of the song carries.
enum Channel : int {
  kKickChannel,
  kSnareChannel,
  kHatChannel,
  kCymbalChannel,
  kBassChannel,
  kPadChannel1,
  kPadChannel2,
  kPadChannel3,
  kLeadChannel,
  kArpChannel,
  kEchoChannel,
  kShakerChannel,
  kChannelCount
};

inline constexpr int kSetVolume = 0x0C;
inline constexpr int kVolumeSlide = 0x0A;
inline constexpr int kVibrato = 0x04;
inline constexpr int kSetSpeed = 0x0F;
inline constexpr int kGlobalVolume = 0x13;

class Score {
 public:
  Score(int orders, const std::array<SynthesizedInstrument, kInstrumentCount>& instruments);

  int rows() const { return static_cast<int>(rows_.size()); }
  // `row` counts from the start of the song; events past its end are dropped.
  // The note's volume is scaled by the level set last (percent, 100 at first).
  void note(int row, int channel, Instrument instrument, int pitch, int volume);
  void setLevel(int percent) { level_ = percent; }
  void volume(int row, int channel, int volume);
  void effect(int row, int channel, GdmEffect effect);
  // Empties the cell: no note, no volume, no effect.
  void clear(int row, int channel);
  const GdmCell& cell(int row, int channel) const { return rows_[row][channel]; }

  // Patterns numbered by order; the caller fills in title, tempo and pan.
  GdmSong toSong() const;

 private:
  std::vector<std::array<GdmCell, kChannelCount>> rows_;
  const std::array<SynthesizedInstrument, kInstrumentCount>& instruments_;
  int level_ = 100;
};

}  // namespace vantrel::data
