// SPDX-License-Identifier: GPL-2.0-or-later
#include <array>

#include "display/palette.h"
#include "scenes/scene5_fields.h"
#include "scenes/scenes.h"
#include "scenes/wave_sums.h"
#include "show/data_file_names.h"
#include "show/phase.h"

namespace vantrel {
namespace {

using namespace scene5;

constexpr int16_t kNoFlash = 0;

// Orders 50 to 60 draw from drift1 to drift3; order 57 opens without the
// flash. Order 61 shows the closing picture under the cycling palette: no
// drift moves, and in slow mode each frame also does the slow-mode work.
constexpr std::array<Phase, 12> kScene5 = {{
    {.order = 50, .draw = drawAndField, .drifts = kDrifts1to3},
    {.order = 51, .draw = drawAndField, .drifts = kDrifts1to3},
    {.order = 52, .draw = drawCheckerField, .drifts = kDrifts1to3},
    {.order = 53, .draw = drawCheckerField, .drifts = kDrifts1to3},
    {.order = 54, .draw = drawOrField, .drifts = kDrifts1to3},
    {.order = 55, .draw = drawOrField, .drifts = kDrifts1to3},
    {.order = 56, .draw = drawThreeWaveSum, .drifts = kDrifts1to3},
    {.order = 57, .draw = drawThreeWaveSum, .drifts = kDrifts1to3, .startLevel = kNoFlash},
    {.order = 58, .draw = drawDiagonalSum, .drifts = kDrifts1to3},
    {.order = 59, .draw = drawDiagonalSum, .drifts = kDrifts1to3},
    {.order = 60, .draw = drawDiagonalSum, .drifts = kDrifts1to3},
    {.order = 61, .picture = kClosingPicture},
}};

}  // namespace

extern const int kScene5Phases = static_cast<int>(kScene5.size());

void playScene5(Show& show) {
  SceneLocals locals;
  playPhases(show, 5, kScene5, locals);
  fadePalette(show.pc, show.state.palette, FadeMode::OutToBlack);
}

}  // namespace vantrel
