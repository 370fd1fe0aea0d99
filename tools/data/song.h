// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The show's song: 62 orders of 64 rows in A minor, one pattern per order,
// following the five scenes (a calm opening, a build, then one section per
// scene and an ending), with audible changes on the rows the scenes wait for.
#include "data/gdm_writer.h"

namespace vantrel::data {

inline constexpr int kSongOrders = 62;
inline constexpr uint8_t kSongSpeed = 4;  // ticks per row
inline constexpr uint8_t kSongBpm = 125;  // 80 ms a row: 5 min 17 s in all, before the final slow-down

GdmSong composeSong();

}  // namespace vantrel::data
