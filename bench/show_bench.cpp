// SPDX-License-Identifier: GPL-2.0-or-later
// The whole show headless with the default data set and the first sound
// device, in this process, as `vantrel --headless` plays it with nothing
// captured. "x_real_time" is seconds of show (the show clock at the end)
// per second of wall time.
//
// The slow-mode run times every frame on the CPU, plain and slow, and
// compares them frame by frame: slow mode is meant to cost more on the
// picture frames of scene 2 and on the closing picture, and nowhere else.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/program_end.h"
#include "program/assembled_show.h"
#include "show/phase.h"

namespace vantrel {
namespace {

// Plays the show to its end over `host`, heard by nobody, as a headless
// run without a capture; false when it ended otherwise.
bool playShow(HeadlessHost& host, bool slowMode, PhaseWatcher* watcher = nullptr) {
  host.setAudioHeard(false);
  AssembledShow session(host, DataFiles(VANTREL_DATA_DIR), slowMode);
  session.pc.keyboard().pushCharacter('1');
  try {
    session.play(watcher);
  } catch (const ProgramEnd& end) {
    return end.status == 0;
  }
}

void wholeShow(benchmark::State& state, bool slowMode) {
  double showSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    HeadlessHost host;
    const auto start = std::chrono::steady_clock::now();
    if (!playShow(host, slowMode)) {
      state.SkipWithError("the show did not end through its end screen");
      return;
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    showSeconds += static_cast<double>(host.nowNs()) * 1e-9;
  }
  state.counters["show_s"] = showSeconds / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = showSeconds / wallSeconds;
}

void BM_WholeShowHeadless(benchmark::State& state) { wholeShow(state, false); }
BENCHMARK(BM_WholeShowHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeShowHeadlessSlow(benchmark::State& state) { wholeShow(state, true); }
BENCHMARK(BM_WholeShowHeadlessSlow)->Unit(benchmark::kMillisecond)->UseRealTime();

int64_t threadCpuNs() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Charges the CPU time spent since the previous retrace wait to the frame
// shown at this one, and notes the scene it belongs to.
class FrameTimingHost : public HeadlessHost, public PhaseWatcher {
 public:
  void waitRetrace(const Frame& picture, KeySink& keys) override {
    const int64_t now = threadCpuNs();
    const auto frame = static_cast<size_t>(retraceCount());
    if (cpuNs.size() <= frame) {
      cpuNs.resize(frame + 1, 0);
      scene.resize(frame + 1, currentScene_);
    }
    cpuNs[frame] += now - last_;
    scene[frame] = currentScene_;
    HeadlessHost::waitRetrace(picture, keys);
    last_ = threadCpuNs();
  }
  void phaseStarted(int sceneNumber, int) override { currentScene_ = sceneNumber; }

  std::vector<int64_t> cpuNs;
  std::vector<int> scene;  // 0 before scene 1 and after scene 5

 private:
  int64_t last_ = threadCpuNs();
  int currentScene_ = 0;
};

// CPU time of one slow-mode computation, alone: the least of a few
// batches, as for the frames.
double slowWorkNs() {
  ShowState state;
  fillTables(state.tables);
  constexpr int kBatches = 8, kRounds = 50;
  int64_t least = INT64_MAX;
  for (int batch = 0; batch < kBatches; ++batch) {
    const int64_t start = threadCpuNs();
    for (int i = 0; i < kRounds; ++i) doSlowModeWork(state);
    least = std::min(least, threadCpuNs() - start);
  }
  return static_cast<double>(least) / kRounds;
}

// The least CPU time each frame took over the runs so far: preemption and
// cache misses only ever add time.
void keepLeast(std::vector<int64_t>& least, const std::vector<int64_t>& run) {
  if (least.empty()) least = run;
  for (size_t frame = 0; frame < least.size(); ++frame) least[frame] = std::min(least[frame], run[frame]);
}

void BM_SlowModeCostByFrame(benchmark::State& state) {
  std::vector<int64_t> plainNs, slowNs;
  std::vector<int> scene;
  for (auto _ : state) {
    // Each host starts its clock when made, so each is made just before its run.
    FrameTimingHost plain;
    const bool plainEnded = playShow(plain, false, &plain);
    FrameTimingHost slow;
    if (!plainEnded || !playShow(slow, true, &slow)) {
      state.SkipWithError("the show did not end through its end screen");
      return;
    }
    if (plain.cpuNs.size() != slow.cpuNs.size() || plain.scene != slow.scene ||
        (!plainNs.empty() && plainNs.size() != plain.cpuNs.size())) {
      state.SkipWithError("slow mode changed the timeline");
      return;
    }
    keepLeast(plainNs, plain.cpuNs);
    keepLeast(slowNs, slow.cpuNs);
    scene = slow.scene;
  }

  const double workNs = slowWorkNs();
  double extraNs = 0, costlierNs = 0;
  int64_t costlier = 0, costlierInScene2 = 0, costlierInScene5 = 0;
  for (size_t frame = 0; frame < plainNs.size(); ++frame) {
    const auto extra = static_cast<double>(slowNs[frame] - plainNs[frame]);
    extraNs += extra;
    // A frame that did the work costs about its time more; noise is far less.
    if (extra < workNs / 2) continue;
    ++costlier;
    costlierNs += extra;
    costlierInScene2 += scene[frame] == 2;
    costlierInScene5 += scene[frame] == 5;
  }
  state.counters["slow_work_us"] = workNs * 1e-3;
  state.counters["extra_cpu_ms"] = extraNs * 1e-6;
  state.counters["costlier_frames"] = static_cast<double>(costlier);
  state.counters["in_scene2"] = static_cast<double>(costlierInScene2);
  state.counters["in_scene5"] = static_cast<double>(costlierInScene5);
  state.counters["extra_us_per_costlier_frame"] = costlier ? costlierNs * 1e-3 / static_cast<double>(costlier) : 0;
  state.counters["extra_elsewhere_ms"] = (extraNs - costlierNs) * 1e-6;
}
BENCHMARK(BM_SlowModeCostByFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace vantrel
