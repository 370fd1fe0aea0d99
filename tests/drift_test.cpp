// SPDX-License-Identifier: GPL-2.0-or-later
// The drift advance: creep by the step, restart at exactly 0 past the limit
// and take the next step from the table.
#include "show/drift.h"

#include <gtest/gtest.h>

#include <numeric>

namespace vantrel {
namespace {

// Entry i holds 100 + i, so the step taken shows which index was used.
std::array<int16_t, 256> numberedSteps() {
  std::array<int16_t, 256> steps{};
  std::iota(steps.begin(), steps.end(), int16_t(100));
  return steps;
}

struct AdvanceCase {
  Drift before;
  int16_t limit;
  Drift after;
};

TEST(Drift, AdvanceCases) {
  const AdvanceCase cases[] = {
      {{315, 3, 7}, 318, {318, 3, 7}},    // lands on the limit: no wrap
      {{316, 3, 7}, 318, {0, 108, 8}},    // past it: 0, not the excess 1
      {{316, 3, 255}, 318, {0, 100, 0}},  // the index wraps 255 -> 0
      {{0, 1, 0}, 638, {1, 1, 0}},       {{638, 1, 20}, 638, {0, 121, 21}},
      {{197, 10, 3}, 198, {0, 104, 4}},  {{197, 10, 3}, 318, {207, 10, 3}},  // scene 4's wider limit for drift2/drift4
  };
  const auto steps = numberedSteps();
  for (const AdvanceCase& c : cases) {
    Drift d = c.before;
    advanceDrift(d, c.limit, steps);
    EXPECT_EQ(d.position, c.after.position) << "from " << c.before.position << " limit " << c.limit;
    EXPECT_EQ(d.step, c.after.step) << "from " << c.before.position << " limit " << c.limit;
    EXPECT_EQ(d.index, c.after.index) << "from " << c.before.position << " limit " << c.limit;
  }
}

TEST(Drift, NewStepTakesEffectAtTheNextAdvance) {
  const auto steps = numberedSteps();
  Drift d{316, 3, 7};
  advanceDrift(d, 318, steps);
  ASSERT_EQ(d.position, 0);
  advanceDrift(d, 318, steps);
  EXPECT_EQ(d.position, 108);
}

TEST(Drift, WalksThroughTheWholeTableAndBack) {
  std::array<int16_t, 256> steps{};
  steps.fill(200);  // every step overshoots a limit of 198 at once
  Drift d{0, 200, 0};
  for (int i = 0; i < 256; ++i) advanceDrift(d, 198, steps);
  EXPECT_EQ(d.position, 0);
  EXPECT_EQ(d.index, 0);
}

}  // namespace
}  // namespace vantrel
