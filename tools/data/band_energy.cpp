// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/band_energy.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <utility>

namespace vantrel::data {
namespace {

// Turns a span of a song into power per frequency: the channels are averaged into one signal, cut
// into overlapping windows, transformed, and their powers summed bin by bin. The band share and
// the centroid are ratios over those sums, so the number of windows cancels out. The stereo width
// is worked out from the samples themselves. The window length must stay a power of two for the
// transform.
constexpr size_t kWindow = 4096;

// In place, radix 2: `data.size()` is a power of two.
void fft(std::vector<std::complex<double>>& data) {
  const size_t n = data.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // j is i with its bits reversed: for n = 8, i = 1 pairs with 4 and 3 with 6. Swapping only
    // when i is smaller keeps a pair from being swapped back.
    if (i < j) std::swap(data[i], data[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
    for (size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < length / 2; ++k, w *= step) {
        const auto odd = data[start + k + length / 2] * w;
        data[start + k + length / 2] = data[start + k] - odd;
        data[start + k] += odd;
      }
    }
  }
}

}  // namespace

BandEnergy::BandEnergy(const SongRender& song, int64_t first, int64_t last)
    : binHz_(static_cast<double>(song.rate) / kWindow), power_(kWindow / 2, 0) {
  std::vector<double> mono;
  for (int64_t frame = first; frame < last; ++frame) {
    double sum = 0;
    for (int c = 0; c < song.channels; ++c) sum += song.samples[static_cast<size_t>(frame * song.channels + c)];
    mono.push_back(sum / song.channels / 32768.0);
  }
  std::vector<std::complex<double>> block(kWindow);
  // Only whole windows count: a tail is left out, and a span under 4096 frames leaves all powers
  // at zero.
  for (size_t start = 0; start + kWindow <= mono.size(); start += kWindow / 2) {
    for (size_t i = 0; i < kWindow; ++i)
      block[i] = mono[start + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kWindow));
    fft(block);
    // The input is real, so the upper half would only mirror this one.
    for (size_t k = 0; k < kWindow / 2; ++k) power_[k] += std::norm(block[k]);
  }
}

double BandEnergy::share(double lowHz, double highHz) const {
  double total = 0, band = 0;
  // Bin 0, the constant offset, is skipped.
  for (size_t k = 1; k < power_.size(); ++k) {
    const double hz = static_cast<double>(k) * binHz_;
    total += power_[k];
    if (hz >= lowHz && hz < highHz) band += power_[k];
  }
  return total > 0 ? band / total : 0;
}

double BandEnergy::centroidHz() const {
  double total = 0, weighted = 0;
  for (size_t k = 1; k < power_.size(); ++k) {
    total += power_[k];
    weighted += power_[k] * static_cast<double>(k) * binHz_;
  }
  return total > 0 ? weighted / total : 0;
}

double sideToMid(const SongRender& song, int64_t first, int64_t last) {
  if (song.channels != 2) return 0;
  double mid = 0, side = 0;
  for (int64_t frame = first; frame < last; ++frame) {
    const double left = song.samples[static_cast<size_t>(2 * frame)];
    const double right = song.samples[static_cast<size_t>(2 * frame + 1)];
    mid += (left + right) * (left + right);
    // The halves in mid and side are dropped, as they cancel in the ratio.
    side += (left - right) * (left - right);
  }
  return mid > 0 ? side / mid : 0;
}

}  // namespace vantrel::data
