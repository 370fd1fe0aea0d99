// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The wave and step tables, filled once at start-up. Every effect of the
// show indexes these instead of computing a sine per frame.
#include <array>
#include <cstdint>

namespace vantrel {

struct Tables {
  std::array<int16_t, 1281> wave640{};  // nearest(640 sin(i K / 640)), two periods
  std::array<int16_t, 801> wave400{};   // nearest(400 sin(i K / 400))
  std::array<int16_t, 641> sin320{};    // nearest(31 sin(i K / 320) + 31), 0..62
  std::array<int16_t, 641> cos320{};
  std::array<int16_t, 401> sin200{};  // nearest(31 sin(i K / 200) + 31), 0..62
  std::array<int16_t, 401> cos200{};
  std::array<int16_t, 256> slowSteps{};  // 1..3, steps of driftX and driftY
  std::array<int16_t, 256> fastSteps{};  // 3..10, steps of drift1..drift4
};

// The show's 24-bit linear congruential source; never reseeded.
class RandomSource {
 public:
  static constexpr uint32_t kSeed = 0x50000;
  // The next value in [0, 1), exact in single precision.
  float next();

 private:
  uint32_t seed_ = kSeed;
};

// Fills all tables in start-up order (the step tables take draws 1..512).
void fillTables(Tables& tables);

}  // namespace vantrel
