#include <array>

#include "display/palette.h"
#include "scenes/phase.h"
#include "scenes/scene5_fields.h"
#include "scenes/scenes.h"
#include "show/data_file_names.h"

namespace vantrel {
namespace {

using namespace scene5;

constexpr Phase field(uint8_t order, Kernel draw, int16_t level = 63) {
  Phase p;
  p.order = order;
  p.draw = draw;
  p.drifts = kDrifts1to3;
  p.startLevel = level;
  return p;
}

// The closing picture stays under the cycling palette; no drift moves, and
// in slow mode each frame also does the slow-mode work.
constexpr Phase closingPicture() {
  Phase p;
  p.order = 61;
  p.picture = kClosingPicture;
  return p;
}

// Orders 50 to 60 draw; order 57 opens without the flash. Order 61 shows
// the closing picture.
constexpr std::array<Phase, 12> kScene5 = {
    field(50, drawAndField),     field(51, drawAndField),       field(52, drawCheckerField),
    field(53, drawCheckerField), field(54, drawOrField),        field(55, drawOrField),
    field(56, drawThreeWaveSum), field(57, drawThreeWaveSum, 0), field(58, drawDiagonalSum),
    field(59, drawDiagonalSum),  field(60, drawDiagonalSum),    closingPicture(),
};

}  // namespace

void playScene5(Show& show) {
  SceneLocals locals;
  playPhases(show, 5, kScene5, locals);
  fadePalette(show.pc, show.state.palette, 2);
}

}  // namespace vantrel
