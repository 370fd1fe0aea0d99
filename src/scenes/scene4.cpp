#include <array>

#include "scenes/moving_patterns.h"
#include "scenes/phase.h"
#include "scenes/scene4_patterns.h"
#include "scenes/scenes.h"

namespace vantrel {
namespace {

using namespace scene4;

constexpr int16_t kFlash = 63;
constexpr int16_t kNoFlash = 0;

// drift1..drift4; drift2 and drift4 limited at 318 in the first two phases.
constexpr Phase plasma(uint8_t order, Kernel draw, int16_t level, bool wideEven = false) {
  Phase p;
  p.order = order;
  p.draw = draw;
  p.drifts = kDrifts1to4;
  p.startLevel = level;
  p.wideEvenDrifts = wideEven;
  return p;
}

constexpr Phase moving(uint8_t order, Kernel draw, int16_t level) {
  Phase p;
  p.order = order;
  p.draw = draw;
  p.drifts = kDriftsXY;
  p.startLevel = level;
  return p;
}

// Orders 35 to 49, one phase each.
constexpr std::array<Phase, 15> kScene4 = {
    plasma(35, drawWideXorPlasma, kFlash, true),
    plasma(36, drawWideXorPlasma, kNoFlash, true),
    plasma(37, drawNarrowXorPlasma, kFlash),
    plasma(38, drawNarrowXorPlasma, kNoFlash),
    plasma(39, drawAnchoredXorPlasma, kFlash),
    plasma(40, drawAnchoredXorPlasma, kNoFlash),
    plasma(41, drawProductMaskedRipple, kFlash),
    plasma(42, drawProductMaskedRipple, kNoFlash),
    plasma(43, drawProductMaskedSum, kFlash),
    moving(44, drawMovingXor, kFlash),
    moving(45, drawMovingProduct, kFlash),
    moving(46, drawMovingOffsetXor, kFlash),
    moving(47, drawMovingOffsetXor, kNoFlash),
    plasma(48, drawGridOrPlasma, kFlash),
    plasma(49, drawGridOrPlasma, kFlash),
};

}  // namespace

void playScene4(Show& show) {
  SceneLocals locals;
  playPhases(show, 4, kScene4, locals);
}

}  // namespace vantrel
