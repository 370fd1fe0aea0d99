// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a span of a render holds in frequency and in width: the power
// at each frequency of its mono mix (Hann windows of 4096 frames, half overlapped),
// the share of it in a band of frequencies, and the side's energy against
// the mid's.
#include <cstdint>
#include <vector>

#include "data/song_render.h"

namespace vantrel::data {

class BandEnergy {
 public:
  // Over frames [first, last) of `song`, its channels averaged.
  BandEnergy(const SongRender& song, int64_t first, int64_t last);

  // The share of the energy (above the lowest bin) in [lowHz, highHz); 0 for silence.
  double share(double lowHz, double highHz) const;
  // The energy-weighted mean frequency; 0 for silence.
  double centroidHz() const;

 private:
  double binHz_;
  std::vector<double> power_;  // per bin, summed over the windows
};

// The energy of (L - R) / 2 against that of (L + R) / 2 over frames
// [first, last): 0 for a mono mix, 1 when the sides are unrelated.
double sideToMid(const SongRender& song, int64_t first, int64_t last);

}  // namespace vantrel::data
