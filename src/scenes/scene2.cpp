// SPDX-License-Identifier: GPL-2.0-or-later
#include <array>

#include "scenes/moving_patterns.h"
#include "scenes/scene2_fields.h"
#include "scenes/scenes.h"
#include "scenes/wave_sums.h"
#include "show/data_file_names.h"
#include "show/phase.h"

namespace vantrel {
namespace {

using namespace scene2;

constexpr uint8_t kFieldDrifts = kDriftsXY;
constexpr uint8_t kCrossFadeDrifts = kDriftsXY | kDrifts1to3;

// Orders 5 to 19; every phase but the reveal opens with the white flash.
// Orders 5 and 6 first end at the first frame that ends on song row 31 (or
// off the order). The pictures of orders 7 to 9 stand while the colours
// cycle, nothing moves, and in slow mode each frame also does the slow-mode
// work. The reveal clears first, then shows one more even row each frame,
// going on at the level of the picture before. The cross-fade is paced by
// the song row, read right after the retrace wait.
constexpr std::array<Phase, 17> kScene2 = {{
    {.order = 5, .draw = drawMovingXor, .drifts = kFieldDrifts, .repeat = RepeatWhile::OrderNotAtRow, .row = 31},
    {.order = 5, .draw = drawMovingProduct, .drifts = kFieldDrifts},
    {.order = 6, .draw = drawMovingOffsetXor, .drifts = kFieldDrifts, .repeat = RepeatWhile::OrderNotAtRow, .row = 31},
    {.order = 6, .draw = drawProductOr, .drifts = kFieldDrifts},
    {.order = 7, .picture = kScene2FirstPicture},
    {.order = 8, .picture = kScene2SecondPicture},
    {.order = 9, .picture = kScene2ThirdPicture},
    {.order = 10, .draw = drawRevealedXor, .drifts = kFieldDrifts, .startLevel = kLevelKept, .reveal = true},
    {.order = 11, .draw = drawMovingOffsetXor, .drifts = kFieldDrifts},
    {.order = 12, .draw = drawCrossFade, .drifts = kCrossFadeDrifts, .readsRowAfterRetrace = true},
    {.order = 13, .draw = drawThreeWaveSum, .drifts = kDrifts1to3},
    {.order = 14, .draw = drawDiagonalSum, .drifts = kDrifts1to4},
    {.order = 15, .draw = drawFiveWaveSum, .drifts = kDrifts1to4},
    {.order = 16, .draw = drawFourWaveSum, .drifts = kDrifts1to4},
    {.order = 17, .draw = drawPlainDiagonalSum, .drifts = kDrifts1to4},
    {.order = 18, .draw = drawTwoWaveSum, .drifts = kDrifts1to4},
    {.order = 19, .draw = drawSineXor, .drifts = kDrifts1to4},
}};

}  // namespace

extern const int kScene2Phases = static_cast<int>(kScene2.size());

void playScene2(Show& show) {
  SceneLocals locals;
  playPhases(show, 2, kScene2, locals);
}

}  // namespace vantrel
