// SPDX-License-Identifier: GPL-2.0-or-later
// Time per drawing frame of every pattern kernel the scenes list, also as a
// share of the retrace period: 100 even rows of 320 pixels into the frame
// buffer, the logo plasma around a logo.
#include <benchmark/benchmark.h>

#include <string>

#include "kernel_frames.h"
#include "scenes/kernel_names.h"
#include "scenes/scene2_fields.h"
#include "scenes/scene3_patterns.h"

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

// The terms a kernel's phases give it where they are not the defaults: the
// reveal at all rows and the one past, and the masks of the phases that
// draw the masked fields.
FrameTerms termsFor(Kernel kernel) {
  FrameTerms terms;
  terms.tables = &inputs().tables;
  terms.logo = &inputs().logo;
  if (kernel == scene2::drawRevealedXor) terms.revealLimit = 200;
  if (kernel == scene3::drawSplitBitField) {
    terms.mask1 = 8;
    terms.mask2 = 7;
  }
  if (kernel == scene3::drawProductGatedBit) terms.mask1 = 16;
  return terms;
}

const bool kRegistered = [] {
  for (const NamedKernel& named : everyKernel())
    benchmark::RegisterBenchmark(
        (std::string("kernel/") + named.qualifiedName).c_str(),
        [kernel = named.kernel](benchmark::State& state) { timeKernelFrames(state, kernel, termsFor(kernel)); });
  return true;
}();

}  // namespace
