// SPDX-License-Identifier: GPL-2.0-or-later
#include "show/tables.h"

#include <cmath>

namespace vantrel {
namespace {

// The constant as the show writes it, not 2*pi; every entry comes out the same.
constexpr double K = 6.283185307;

// Round half to even, as a real stored into an integer is.
int16_t nearest(double v) { return static_cast<int16_t>(std::nearbyint(v)); }

template <size_t N>
void fillWave(std::array<int16_t, N>& table, double amplitude, double period) {
  for (size_t i = 0; i < N; ++i) table[i] = nearest(amplitude * std::sin(double(i) * K / period));
}

template <size_t N>
void fillOffsetPair(std::array<int16_t, N>& sine, std::array<int16_t, N>& cosine, double period) {
  for (size_t i = 0; i < N; ++i) {
    sine[i] = nearest(31.0 * std::sin(double(i) * K / period) + 31.0);
    cosine[i] = nearest(31.0 * std::cos(double(i) * K / period) + 31.0);
  }
}

}  // namespace

float RandomSource::next() {
  seed_ = (seed_ * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return static_cast<float>(seed_) / 16777216.0f;
}

void fillTables(Tables& t) {
  fillWave(t.wave640, 640.0, 640.0);
  fillWave(t.wave400, 400.0, 400.0);
  fillOffsetPair(t.sin320, t.cos320, 320.0);
  fillOffsetPair(t.sin200, t.cos200, 200.0);
  RandomSource random;
  for (auto& step : t.slowSteps) step = static_cast<int16_t>(std::floor(random.next() * 3.0f)) + 1;
  for (auto& step : t.fastSteps) step = static_cast<int16_t>(std::floor(random.next() * 8.0f)) + 3;
}

}  // namespace vantrel
