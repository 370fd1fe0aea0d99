// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/phase_trace.h"

#include <cinttypes>

#include "show/heard_moment.h"

namespace vantrel {

// Reports a phase start as one line, flushed at once. The time is the host's clock now, while
// order and row are both asked for the one moment that heardMomentNs gives for the next picture.
void PhaseTrace::phaseStarted(int scene, int phase) {
  const int64_t ms = host_.nowNs() / 1'000'000;
  const int64_t seen = heardMomentNs(host_, Decides::NextPicture);
  const unsigned order = music_.songOrder(255, seen);
  const unsigned row = music_.songRow(seen);
  // 12,345 ms prints as 12.345, and the padding keeps 12,007 ms from reading 12.7.
  std::fprintf(out_, "%" PRId64 ".%03" PRId64 " s  frame %" PRId64 "  scene %d phase %d  order %u row %u\n", ms / 1000,
               ms % 1000, host_.retraceCount(), scene, phase, order, row);
  std::fflush(out_);
}

}  // namespace vantrel
