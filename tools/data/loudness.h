// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Loudness as the EBU R128 meters weigh it: the K filter (a high shelf and
// a high-pass), the channels' mean squares summed, in LUFS, over any span
// of a render, the momentary loudness (400 ms windows) and the gated
// integrated loudness.
#include <cstdint>
#include <vector>

namespace vantrel::data {

class KWeighted {
 public:
  // `samples` interleaved, `channels` of them, at `rate` frames a second.
  KWeighted(const std::vector<int16_t>& samples, int channels, int rate);

  // Over frames [first, last); -120 for silence or an empty span.
  double loudness(int64_t first, int64_t last) const;
  // The loudest 400 ms window within [first, last), stepped by 100 ms.
  double loudestMomentary(int64_t first, int64_t last) const;
  // The integrated loudness of [first, last) as the meters gate it: the
  // 400 ms windows (stepped by 100 ms) below -70 LUFS, and then those more
  // than 10 LU under the mean of the rest, are left out.
  double integrated(int64_t first, int64_t last) const;

 private:
  int rate_;
  std::vector<double> power_;  // per frame: the K-weighted squares summed over the channels
  std::vector<double> sums_;   // running sums of power_, one longer
};

}  // namespace vantrel::data
