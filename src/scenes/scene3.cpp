// SPDX-License-Identifier: GPL-2.0-or-later
#include <array>

#include "scenes/moving_patterns.h"
#include "scenes/scene3_patterns.h"
#include "scenes/scenes.h"
#include "show/phase.h"

namespace vantrel {
namespace {

using namespace scene3;

// Orders 20 to 34, one phase each; every phase opens with the white flash.
// From order 32 on the patterns scroll: t starts at 0 before order 32 and
// moves by the phase's step before every frame.
constexpr std::array<Phase, 15> kScene3 = {{
    {.order = 20, .draw = drawTwinWaveXor, .drifts = kDrifts1to4},
    {.order = 21, .draw = drawTwinWaveXor, .drifts = kDrifts1to4},
    {.order = 22, .draw = drawDiagonalXor, .drifts = kDrifts1to4},
    {.order = 23, .draw = drawBit3Coincidence, .drifts = kDrifts1to4},
    {.order = 24, .draw = drawSplitBitField, .drifts = kDrifts1to4, .mask1 = 8, .mask2 = 7},
    {.order = 25, .draw = drawSplitBitField, .drifts = kDrifts1to4, .mask1 = 7, .mask2 = 8},
    {.order = 26, .draw = drawCheckerMaskedSplit, .drifts = kDrifts1to4},
    {.order = 27, .draw = drawProductGatedBit, .drifts = kDrifts1to4, .mask1 = 8},
    {.order = 28, .draw = drawProductGatedBit, .drifts = kDrifts1to4, .mask1 = 16},
    {.order = 29, .draw = drawMovingProduct, .drifts = kDriftsXY},
    {.order = 30, .draw = drawMovingProduct, .drifts = kDriftsXY},
    {.order = 31, .draw = drawTripleOr, .drifts = kDrifts1to4},
    {.order = 32, .draw = drawScrollingXor, .drifts = kDrifts1to4, .resetScroll = true, .scrollStep = 2},
    {.order = 33, .draw = drawScrollingXor, .drifts = kDrifts1to4, .scrollStep = -2},
    {.order = 34, .draw = drawScrollingOr, .drifts = kDrifts1to4, .scrollStep = 2},
}};

}  // namespace

extern const int kScene3Phases = static_cast<int>(kScene3.size());

void playScene3(Show& show) {
  SceneLocals locals;
  playPhases(show, 3, kScene3, locals);
}

}  // namespace vantrel
