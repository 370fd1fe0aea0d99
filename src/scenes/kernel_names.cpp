// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenes/kernel_names.h"

#include <cstring>

#include "scenes/moving_patterns.h"
#include "scenes/scene1_plasma.h"
#include "scenes/scene2_fields.h"
#include "scenes/scene3_patterns.h"
#include "scenes/scene4_patterns.h"
#include "scenes/scene5_fields.h"
#include "scenes/wave_sums.h"

namespace vantrel {
namespace {

// Ties each drawing function to its name, for listing them all or for naming one. The macro takes
// the pointer and the text from a single spelling, so the two cannot disagree. Names keep their
// scene qualifier in the table, and kernelName() trims it on the way out.
#define VANTREL_KERNEL(name) \
  NamedKernel { name, #name }
// A new kernel needs a line here, or kernelName() answers "?" for it. The table lives as long as
// the program, so the span and the names handed out stay valid.
const NamedKernel kKernels[] = {
    VANTREL_KERNEL(drawLogoPlasma),
    VANTREL_KERNEL(drawMovingXor),
    VANTREL_KERNEL(drawMovingProduct),
    VANTREL_KERNEL(drawMovingOffsetXor),
    VANTREL_KERNEL(drawThreeWaveSum),
    VANTREL_KERNEL(drawDiagonalSum),
    VANTREL_KERNEL(scene2::drawProductOr),
    VANTREL_KERNEL(scene2::drawRevealedXor),
    VANTREL_KERNEL(scene2::drawCrossFade),
    VANTREL_KERNEL(scene2::drawFiveWaveSum),
    VANTREL_KERNEL(scene2::drawFourWaveSum),
    VANTREL_KERNEL(scene2::drawPlainDiagonalSum),
    VANTREL_KERNEL(scene2::drawTwoWaveSum),
    VANTREL_KERNEL(scene2::drawSineXor),
    VANTREL_KERNEL(scene3::drawTwinWaveXor),
    VANTREL_KERNEL(scene3::drawDiagonalXor),
    VANTREL_KERNEL(scene3::drawBit3Coincidence),
    VANTREL_KERNEL(scene3::drawSplitBitField),
    VANTREL_KERNEL(scene3::drawCheckerMaskedSplit),
    VANTREL_KERNEL(scene3::drawProductGatedBit),
    VANTREL_KERNEL(scene3::drawTripleOr),
    VANTREL_KERNEL(scene3::drawScrollingXor),
    VANTREL_KERNEL(scene3::drawScrollingOr),
    VANTREL_KERNEL(scene4::drawWideXorPlasma),
    VANTREL_KERNEL(scene4::drawNarrowXorPlasma),
    VANTREL_KERNEL(scene4::drawAnchoredXorPlasma),
    VANTREL_KERNEL(scene4::drawProductMaskedRipple),
    VANTREL_KERNEL(scene4::drawProductMaskedSum),
    VANTREL_KERNEL(scene4::drawGridOrPlasma),
    VANTREL_KERNEL(scene5::drawAndField),
    VANTREL_KERNEL(scene5::drawCheckerField),
    VANTREL_KERNEL(scene5::drawOrField),
};
#undef VANTREL_KERNEL

}  // namespace

std::span<const NamedKernel> everyKernel() { return kKernels; }

const char* kernelName(Kernel kernel) {
  if (!kernel) return "nothing";
  for (const auto& [k, name] : kKernels)
    if (k == kernel) {
      // The last colon is the one to cut at: "scene2::drawSineXor" gives "drawSineXor". The result
      // points into the stored name, so nothing is allocated.
      const char* colon = std::strrchr(name, ':');  // the scene's namespace is not part of it
      return colon ? colon + 1 : name;
    }
  return "?";
}

}  // namespace vantrel
