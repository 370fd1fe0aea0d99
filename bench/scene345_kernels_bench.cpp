// SPDX-License-Identifier: GPL-2.0-or-later
// Time per drawing frame of each pattern kernel of scenes 3 to 5, also as
// a share of the retrace period: 100 even rows of 320 pixels into the
// frame buffer.
#include <benchmark/benchmark.h>

#include "kernel_frames.h"
#include "scenes/moving_patterns.h"
#include "scenes/scene3_patterns.h"
#include "scenes/scene4_patterns.h"
#include "scenes/scene5_fields.h"
#include "scenes/wave_sums.h"

namespace {

using namespace vantrel;

// Filled once, on the first call, and then shared read-only by every benchmark here. Being static,
// the tables outlive each run, so the pointer kept in FrameTerms stays valid.
const Tables& tables() {
  static const Tables filled = [] {
    Tables t;
    fillTables(t);
    return t;
  }();
  return filled;
}

// Sets only the terms that stay fixed through a run. timeKernelFrames takes them by value and
// rewrites the drift positions, song row and scroll before each frame, so a value set here for
// those would be lost.
void drawFrame(benchmark::State& state, Kernel kernel, int mask1, int mask2) {
  FrameTerms terms;
  // The first call fills the tables here, before timeKernelFrames starts its clock, so that cost
  // stays out of retrace_pct.
  terms.tables = &tables();
  terms.mask1 = mask1;
  terms.mask2 = mask2;
  timeKernelFrames(state, kernel, terms);
}

// Both masks are zero; a kernel that is to be timed with other masks is registered through masked
// instead.
void kernel(benchmark::State& state, Kernel k) { drawFrame(state, k, 0, 0); }
void masked(benchmark::State& state, Kernel k, int m1, int m2) { drawFrame(state, k, m1, m2); }

BENCHMARK_CAPTURE(kernel, scene3_twinWaveXor, scene3::drawTwinWaveXor);
BENCHMARK_CAPTURE(kernel, scene3_diagonalXor, scene3::drawDiagonalXor);
BENCHMARK_CAPTURE(kernel, scene3_bit3Coincidence, scene3::drawBit3Coincidence);
// The masks share no bit: 8 is bit 3 alone and 7 is bits 0 to 2. The result is reported as
// masked/scene3_splitBitField.
BENCHMARK_CAPTURE(masked, scene3_splitBitField, scene3::drawSplitBitField, 8, 7);
BENCHMARK_CAPTURE(kernel, scene3_checkerMaskedSplit, scene3::drawCheckerMaskedSplit);
// Here mask1 is the single bit 4, and mask2 stays zero.
BENCHMARK_CAPTURE(masked, scene3_productGatedBit, scene3::drawProductGatedBit, 16, 0);
BENCHMARK_CAPTURE(kernel, scene3_tripleOr, scene3::drawTripleOr);
BENCHMARK_CAPTURE(kernel, scene3_scrollingXor, scene3::drawScrollingXor);
BENCHMARK_CAPTURE(kernel, scene3_scrollingOr, scene3::drawScrollingOr);
BENCHMARK_CAPTURE(kernel, movingXor, drawMovingXor);
BENCHMARK_CAPTURE(kernel, movingProduct, drawMovingProduct);
BENCHMARK_CAPTURE(kernel, movingOffsetXor, drawMovingOffsetXor);
BENCHMARK_CAPTURE(kernel, scene4_wideXorPlasma, scene4::drawWideXorPlasma);
BENCHMARK_CAPTURE(kernel, scene4_narrowXorPlasma, scene4::drawNarrowXorPlasma);
BENCHMARK_CAPTURE(kernel, scene4_anchoredXorPlasma, scene4::drawAnchoredXorPlasma);
BENCHMARK_CAPTURE(kernel, scene4_productMaskedRipple, scene4::drawProductMaskedRipple);
BENCHMARK_CAPTURE(kernel, scene4_productMaskedSum, scene4::drawProductMaskedSum);
BENCHMARK_CAPTURE(kernel, scene4_gridOrPlasma, scene4::drawGridOrPlasma);
BENCHMARK_CAPTURE(kernel, scene5_andField, scene5::drawAndField);
BENCHMARK_CAPTURE(kernel, scene5_checkerField, scene5::drawCheckerField);
BENCHMARK_CAPTURE(kernel, scene5_orField, scene5::drawOrField);
BENCHMARK_CAPTURE(kernel, threeWaveSum, drawThreeWaveSum);
BENCHMARK_CAPTURE(kernel, diagonalSum, drawDiagonalSum);

}  // namespace
