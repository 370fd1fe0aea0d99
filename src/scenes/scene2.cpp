#include <array>

#include "scenes/moving_patterns.h"
#include "scenes/phase.h"
#include "scenes/scene2_fields.h"
#include "scenes/scene5_fields.h"
#include "scenes/scenes.h"
#include "show/data_file_names.h"

namespace vantrel {
namespace {

using namespace scene2;

constexpr Phase field(uint8_t order, Kernel draw, uint8_t drifts) {
  Phase p;
  p.order = order;
  p.draw = draw;
  p.drifts = drifts;
  return p;
}

// Ends at the first frame that ends on song row 31, or off the order.
constexpr Phase fieldUntilRow31(uint8_t order, Kernel draw) {
  Phase p = field(order, draw, kDriftsXY);
  p.repeat = RepeatWhile::OrderNotAtRow;
  p.row = 31;
  return p;
}

// The picture stands while the colours cycle; nothing moves. In slow mode
// each frame also does the slow-mode work.
constexpr Phase picture(uint8_t order, const char* file) {
  Phase p;
  p.order = order;
  p.picture = file;
  return p;
}

// Cleared first, then one more even row each frame; the level goes on from
// the picture before, so there is no flash.
constexpr Phase reveal(uint8_t order) {
  Phase p = field(order, drawRevealedXor, kDriftsXY);
  p.reveal = true;
  p.startLevel = kLevelKept;
  return p;
}

// Paced by the song row, read right after the retrace wait.
constexpr Phase crossFade(uint8_t order) {
  Phase p = field(order, drawCrossFade, kDriftsXY | kDrifts1to3);
  p.readsRowAfterRetrace = true;
  return p;
}

// Orders 5 to 19; every phase but the reveal opens with the white flash.
constexpr std::array<Phase, 17> kScene2 = {
    fieldUntilRow31(5, drawMovingXor),
    field(5, drawMovingProduct, kDriftsXY),
    fieldUntilRow31(6, drawMovingOffsetXor),
    field(6, drawProductOr, kDriftsXY),
    picture(7, kRingsPicture),
    picture(8, kSpiralPicture),
    picture(9, kBandsPicture),
    reveal(10),
    field(11, drawMovingOffsetXor, kDriftsXY),
    crossFade(12),
    field(13, scene5::drawThreeWaveSum, kDrifts1to3),
    field(14, scene5::drawDiagonalSum, kDrifts1to4),
    field(15, drawFiveWaveSum, kDrifts1to4),
    field(16, drawFourWaveSum, kDrifts1to4),
    field(17, drawPlainDiagonalSum, kDrifts1to4),
    field(18, drawTwoWaveSum, kDrifts1to4),
    field(19, drawSineXor, kDrifts1to4),
};

}  // namespace

void playScene2(Show& show) {
  SceneLocals locals;
  playPhases(show, 2, kScene2, locals);
}

}  // namespace vantrel
