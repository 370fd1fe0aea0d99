// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A drift: a position that creeps up by a step and restarts at 0 past a
// limit, taking a new step from its step table at every restart.
#include <array>
#include <cstddef>
#include <cstdint>

namespace vantrel {

struct Drift {
  int16_t position = 0;
  int16_t step = 0;
  int16_t index = 0;  // 0..255, moves on by one before each new step is taken
};

inline void advanceDrift(Drift& drift, int16_t limit, const std::array<int16_t, 256>& steps) {
  drift.position = static_cast<int16_t>(drift.position + drift.step);
  if (drift.position > limit) {
    drift.position = 0;  // the excess over the limit is dropped
    drift.index = static_cast<int16_t>((drift.index + 1) & 255);
    drift.step = steps[static_cast<size_t>(drift.index)];
  }
}

// The usual limits; scene 4 widens drift2 and drift4 to 318 in two phases.
inline constexpr int16_t kLimitX = 638;
inline constexpr int16_t kLimitY = 398;
inline constexpr int16_t kLimitOddFast = 318;   // drift1, drift3
inline constexpr int16_t kLimitEvenFast = 198;  // drift2, drift4

}  // namespace vantrel
