// SPDX-License-Identifier: GPL-2.0-or-later
#include <array>

#include "scenes/moving_patterns.h"
#include "scenes/scene4_patterns.h"
#include "scenes/scenes.h"
#include "show/phase.h"

namespace vantrel {
namespace {

using namespace scene4;

// Plays a scene as a constant table of phases run by the shared phase loop. Each row repeats while
// the song stays on its order, and its start level goes into the scene's locals before its first
// frame. Drift positions live in the show state, so they carry on from row to row.
constexpr int16_t kFlash = 63;
// Still sets the level, to 0; only kLevelKept would leave the previous phase's level standing.
constexpr int16_t kNoFlash = 0;

// Orders 35 to 49, one phase each. The plasmas move drift1..drift4, with
// drift2 and drift4 limited at 318 in the first two phases; the moving
// patterns move driftX and driftY.
constexpr std::array<Phase, 15> kScene4 = {{
    {.order = 35, .draw = drawWideXorPlasma, .drifts = kDrifts1to4, .startLevel = kFlash, .wideEvenDrifts = true},
    {.order = 36, .draw = drawWideXorPlasma, .drifts = kDrifts1to4, .startLevel = kNoFlash, .wideEvenDrifts = true},
    {.order = 37, .draw = drawNarrowXorPlasma, .drifts = kDrifts1to4, .startLevel = kFlash},
    {.order = 38, .draw = drawNarrowXorPlasma, .drifts = kDrifts1to4, .startLevel = kNoFlash},
    {.order = 39, .draw = drawAnchoredXorPlasma, .drifts = kDrifts1to4, .startLevel = kFlash},
    {.order = 40, .draw = drawAnchoredXorPlasma, .drifts = kDrifts1to4, .startLevel = kNoFlash},
    {.order = 41, .draw = drawProductMaskedRipple, .drifts = kDrifts1to4, .startLevel = kFlash},
    {.order = 42, .draw = drawProductMaskedRipple, .drifts = kDrifts1to4, .startLevel = kNoFlash},
    {.order = 43, .draw = drawProductMaskedSum, .drifts = kDrifts1to4, .startLevel = kFlash},
    {.order = 44, .draw = drawMovingXor, .drifts = kDriftsXY, .startLevel = kFlash},
    {.order = 45, .draw = drawMovingProduct, .drifts = kDriftsXY, .startLevel = kFlash},
    {.order = 46, .draw = drawMovingOffsetXor, .drifts = kDriftsXY, .startLevel = kFlash},
    {.order = 47, .draw = drawMovingOffsetXor, .drifts = kDriftsXY, .startLevel = kNoFlash},
    {.order = 48, .draw = drawGridOrPlasma, .drifts = kDrifts1to4, .startLevel = kFlash},
    {.order = 49, .draw = drawGridOrPlasma, .drifts = kDrifts1to4, .startLevel = kFlash},
}};

}  // namespace

// Without extern, a namespace-scope const would be local to this file.
extern const int kScene4Phases = static_cast<int>(kScene4.size());

void playScene4(Show& show) {
  SceneLocals locals;
  // Numbering starts at 1, so order 49 is phase 15. The order is tested after each frame: a song
  // already at 37 still gets one frame each from rows 35 and 36.
  playPhases(show, 4, kScene4, locals);
}

}  // namespace vantrel
