#pragma once
// A drawing frame's time as a share of the retrace period (about 14.268 ms).
#include <benchmark/benchmark.h>

#include <chrono>

#include "host/host.h"

namespace vantrel {

// Adds "retrace_pct": the wall time per iteration since `start`, in percent
// of a retrace period.
inline void reportRetraceShare(benchmark::State& state, std::chrono::steady_clock::time_point start) {
  constexpr double kRetraceSeconds = double(kRefreshDenominator) / double(kRefreshNumerator);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["retrace_pct"] = 100 * seconds / static_cast<double>(state.iterations()) / kRetraceSeconds;
}

}  // namespace vantrel
