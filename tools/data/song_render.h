// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The song played through libxmp the way the show's engine plays it for one
// output (rate, channels, interpolation, stereo separation, full volume),
// from order 0 to its end and on into the first seconds after it wraps,
// where the show stops the music under its last fade.
#include <cstdint>
#include <vector>

#include "sound/driver_image.h"

namespace vantrel::data {

struct SongRender {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;      // interleaved
  std::vector<int64_t> orderStarts;  // first frame of each order, in song order
  std::vector<int64_t> rowStarts;    // first frame of each row played before the wrap, in song order
  std::vector<int> notesInRow;       // notes struck in each of those rows, all channels together
  int64_t wrapFrame = 0;             // first frame after the last order, where order 0 comes round again
  int peak = 0;                      // largest magnitude of any sample
  int clippedSamples = 0;            // samples at full scale: libxmp clamps what mixes beyond it
};

// Empty `samples` when libxmp does not load `module`.
SongRender renderSong(const std::vector<uint8_t>& module, const DriverImage& output, double secondsAfterWrap);

// The frames by which the show has stopped the music after the wrap: the
// closing fade of 64 retraces at 70 Hz.
inline constexpr double kStopAfterWrapSeconds = 64.0 / 70.0;

}  // namespace vantrel::data
