#include "program/phase_trace.h"

#include <cinttypes>

namespace vantrel {

void PhaseTrace::phaseStarted(int scene, int phase) {
  const int64_t ms = host_.nowNs() / 1'000'000;
  const unsigned order = music_.songOrder(255);
  const unsigned row = music_.songRow();
  std::fprintf(out_, "%" PRId64 ".%03" PRId64 " s  frame %" PRId64 "  scene %d phase %d  order %u row %u\n", ms / 1000,
               ms % 1000, host_.retraceCount(), scene, phase, order, row);
  std::fflush(out_);
}

}  // namespace vantrel
