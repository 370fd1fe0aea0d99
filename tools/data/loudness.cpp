// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vantrel::data {
namespace {

// One second-order filter section. It carries the last two inputs and outputs between calls, so an
// instance must be fed a single channel's samples in order; the zeroed history means it starts
// from silence.
struct Biquad {
  std::array<double, 3> b;
  std::array<double, 2> a;  // a1, a2 (a0 = 1)
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double step(double x) {
    const double y = b[0] * x + b[1] * x1 + b[2] * x2 - a[0] * y1 - a[1] * y2;
    // The older slot of each pair is filled first; the other way round, both slots would end up
    // holding the newest value.
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// The two stages of the K filter, designed for `rate` by the bilinear
// transform from their analogue prototypes.
Biquad highShelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  // vh is the shelf's gain as a factor, about 1.585 for 4 dB. Low frequencies pass at gain 1 and
  // the highest ones at vh.
  const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  return {{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0},
          {2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0}};
}

Biquad highPass(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1 + k / q + k * k;
  // The numerator sums to zero, so a constant offset in the samples adds no loudness once the
  // filter settles.
  return {{1, -2, 1}, {2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0}};
}

}  // namespace

KWeighted::KWeighted(const std::vector<int16_t>& samples, int channels, int rate) : rate_(rate) {
  // An incomplete last frame is dropped, and a channel count of zero gives no frames instead of a
  // division by zero.
  const size_t frames = channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  power_.assign(frames, 0);
  for (int c = 0; c < channels; ++c) {
    // Each channel gets new filters, so one channel's history never leaks into the next.
    Biquad shelf = highShelf(rate), pass = highPass(rate);
    for (size_t f = 0; f < frames; ++f) {
      const double y = pass.step(shelf.step(samples[f * channels + c] / 32768.0));
      power_[f] += y * y;
    }
  }
  // sums_[i] is the total before frame i, so the power of any span is one subtraction, however
  // long it is.
  sums_.assign(frames + 1, 0);
  for (size_t f = 0; f < frames; ++f) sums_[f + 1] = sums_[f] + power_[f];
}

double KWeighted::loudness(int64_t first, int64_t last) const {
  first = std::clamp<int64_t>(first, 0, static_cast<int64_t>(power_.size()));
  // Clamping to `first` from below turns a reversed span into an empty one.
  last = std::clamp<int64_t>(last, first, static_cast<int64_t>(power_.size()));
  if (last == first) return -120;
  const double mean =
      (sums_[static_cast<size_t>(last)] - sums_[static_cast<size_t>(first)]) / static_cast<double>(last - first);
  return mean > 0 ? std::max(-120.0, -0.691 + 10 * std::log10(mean)) : -120;
}

double KWeighted::loudestMomentary(int64_t first, int64_t last) const {
  const int64_t window = rate_ * 4 / 10, hop = rate_ / 10;
  double loudest = -120;
  // Only whole windows count: a span shorter than 400 ms gives -120.
  for (int64_t start = first; start + window <= last; start += hop)
    loudest = std::max(loudest, loudness(start, start + window));
  return loudest;
}

double KWeighted::integrated(int64_t first, int64_t last) const {
  // The sums are indexed directly below, so the span has to be brought inside the render first.
  first = std::clamp<int64_t>(first, 0, static_cast<int64_t>(power_.size()));
  last = std::clamp<int64_t>(last, first, static_cast<int64_t>(power_.size()));
  const int64_t window = rate_ * 4 / 10, hop = rate_ / 10;
  std::vector<double> blocks;  // mean power of each window above the absolute gate
  for (int64_t start = first; start + window <= last; start += hop) {
    const double power =
        (sums_[static_cast<size_t>(start + window)] - sums_[static_cast<size_t>(start)]) / static_cast<double>(window);
    if (power > 0 && -0.691 + 10 * std::log10(power) > -70) blocks.push_back(power);
  }
  const auto meanAbove = [&](double gatePower) {
    double sum = 0;
    int count = 0;
    for (const double power : blocks)
      if (power > gatePower) sum += power, ++count;
    return count > 0 ? sum / count : 0.0;
  };
  const double ungated = meanAbove(0);
  if (ungated <= 0) return -120;
  // A tenth of the power is 10 dB down. Blocks of 1.0 and 0.01 average 0.505, so the gate is
  // 0.0505 and only 1.0 stays. The strongest block is at least the mean, so one is always left and
  // the logarithm gets a positive value.
  const double gated = meanAbove(ungated / 10);  // 10 LU under the mean
  return -0.691 + 10 * std::log10(gated);
}

}  // namespace vantrel::data
