// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The song written down order by order: for each order its two bars'
// chords, drums and bass, how loud the pads play, the arpeggio, the melody
// and its voice, and the accent cymbal's volume.
#include <array>

#include "data/instruments.h"
#include "data/song.h"

namespace vantrel::data {

// A bar is 32 rows: quarter notes of 8 rows, sixteenths of 2.
inline constexpr int kBarRows = 32;
inline constexpr int kStepRows = 2;
inline constexpr int kEighthRows = 4;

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

extern const std::array<OrderPlan, kSongOrders> kSongPlan;

}  // namespace vantrel::data
