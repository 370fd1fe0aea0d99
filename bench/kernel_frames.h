// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Times a pattern kernel frame by frame, with the drift positions moving as
// they would, and reports each drawing frame as a share of the retrace
// period (about 14.268 ms) in the "retrace_pct" counter.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "host/host.h"
#include "show/frame_terms.h"

namespace vantrel {

inline void timeKernelFrames(benchmark::State& state, Kernel kernel, FrameTerms terms) {
  static std::array<uint8_t, 65536> frameBuffer{};
  int frame = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    terms.p1 = (137 + 3 * frame) % 319;
    terms.p2 = (91 + 5 * frame) % 199;
    terms.p3 = (250 + 7 * frame) % 319;
    terms.p4 = (163 + 4 * frame) % 199;
    terms.pX = (411 + frame) % 639;
    terms.pY = (277 + 2 * frame) % 399;
    terms.songRow = frame % 64;
    terms.scroll = 2 * (frame % 50);
    kernel(terms, frameBuffer.data());
    benchmark::DoNotOptimize(frameBuffer.data());
    benchmark::ClobberMemory();
    ++frame;
  }
  constexpr double kRetraceSeconds = double(kRefreshDenominator) / double(kRefreshNumerator);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["retrace_pct"] = 100 * seconds / static_cast<double>(state.iterations()) / kRetraceSeconds;
}

}  // namespace vantrel
