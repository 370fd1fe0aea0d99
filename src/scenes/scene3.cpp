#include <array>

#include "scenes/moving_patterns.h"
#include "scenes/phase.h"
#include "scenes/scene3_patterns.h"
#include "scenes/scenes.h"

namespace vantrel {
namespace {

using namespace scene3;

constexpr Phase wave(uint8_t order, Kernel draw, uint8_t mask1 = 0, uint8_t mask2 = 0) {
  Phase p;
  p.order = order;
  p.draw = draw;
  p.drifts = kDrifts1to4;
  p.mask1 = mask1;
  p.mask2 = mask2;
  return p;
}

constexpr Phase moving(uint8_t order) {
  Phase p;
  p.order = order;
  p.draw = drawMovingProduct;
  p.drifts = kDriftsXY;
  return p;
}

// t starts at 0 before order 32 and moves by `step` before every frame.
constexpr Phase scrolling(uint8_t order, Kernel draw, int8_t step, bool resetScroll = false) {
  Phase p = wave(order, draw);
  p.scrollStep = step;
  p.resetScroll = resetScroll;
  return p;
}

// Orders 20 to 34, one phase each; every phase opens with the white flash.
constexpr std::array<Phase, 15> kScene3 = {
    wave(20, drawTwinWaveXor),
    wave(21, drawTwinWaveXor),
    wave(22, drawDiagonalXor),
    wave(23, drawBit3Coincidence),
    wave(24, drawSplitBitField, 8, 7),
    wave(25, drawSplitBitField, 7, 8),
    wave(26, drawCheckerMaskedSplit),
    wave(27, drawProductGatedBit, 8),
    wave(28, drawProductGatedBit, 16),
    moving(29),
    moving(30),
    wave(31, drawTripleOr),
    scrolling(32, drawScrollingXor, 2, true),
    scrolling(33, drawScrollingXor, -2),
    scrolling(34, drawScrollingOr, 2),
};

}  // namespace

void playScene3(Show& show) {
  SceneLocals locals;
  playPhases(show, 3, kScene3, locals);
}

}  // namespace vantrel
