// SPDX-License-Identifier: GPL-2.0-or-later
// Time per drawing frame of each pattern kernel of scenes 1 and 2, also as
// a share of the retrace period: the logo plasma around a logo, and scene
// 2's fields over the 100 even rows.
// (Scene 2's XOR, product and cross-XOR fields and its three-wave and
// diagonal sums are shared kernels, timed with scenes 3 to 5.)
#include <benchmark/benchmark.h>

#include "kernel_frames.h"
#include "scenes/scene1_plasma.h"
#include "scenes/scene2_fields.h"

namespace {

using namespace vantrel;

// Tables filled, and a logo lit from column 100 to 219 in every row but a
// few empty ones, as a real logo has.
struct KernelInputs {
  Tables tables;
  LogoEdges logo;
};

const KernelInputs& inputs() {
  static const KernelInputs filled = [] {
    KernelInputs in;
    fillTables(in.tables);
    for (int y = 13; y < 200; ++y) {
      if (y % 37 == 0) continue;
      in.logo.logoLeft[y] = 99;
      in.logo.logoWidth[y] = 119;
      in.logo.logoRight[y] = 219;
    }
    return in;
  }();
  return filled;
}

void drawFrame(benchmark::State& state, Kernel kernel, int revealLimit) {
  FrameTerms terms;
  terms.tables = &inputs().tables;
  terms.logo = &inputs().logo;
  terms.revealLimit = revealLimit;
  timeKernelFrames(state, kernel, terms);
}

void kernel(benchmark::State& state, Kernel k) { drawFrame(state, k, 0); }
void revealed(benchmark::State& state, Kernel k) { drawFrame(state, k, 200); }  // all rows and the one past

BENCHMARK_CAPTURE(kernel, scene1_logoPlasma, drawLogoPlasma);
BENCHMARK_CAPTURE(kernel, scene2_productOr, scene2::drawProductOr);
BENCHMARK_CAPTURE(revealed, scene2_revealedXor, scene2::drawRevealedXor);
BENCHMARK_CAPTURE(kernel, scene2_crossFade, scene2::drawCrossFade);
BENCHMARK_CAPTURE(kernel, scene2_fiveWaveSum, scene2::drawFiveWaveSum);
BENCHMARK_CAPTURE(kernel, scene2_fourWaveSum, scene2::drawFourWaveSum);
BENCHMARK_CAPTURE(kernel, scene2_plainDiagonalSum, scene2::drawPlainDiagonalSum);
BENCHMARK_CAPTURE(kernel, scene2_twoWaveSum, scene2::drawTwoWaveSum);
BENCHMARK_CAPTURE(kernel, scene2_sineXor, scene2::drawSineXor);

}  // namespace
