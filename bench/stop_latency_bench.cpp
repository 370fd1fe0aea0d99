// SPDX-License-Identifier: GPL-2.0-or-later
// How soon a stop signal ends a run, from the signal to the process being
// gone (music stopped, encoder ended and reaped, partial video removed), in
// each kind of loop: scene 1's waiting passes and its plasma frames
// headless, and a recording whose encoder takes no data. The goal is
// 100 ms.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/endless_songs.h"
#include "support/program_runs.h"
#include "support/show_data.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

enum Case { kWaiting, kDrawing, kStuckEncoder };

void BM_StopLatency(benchmark::State& state) {
  const auto which = static_cast<Case>(state.range(0));
  const fs::path dir = testing::freshDir("stop_latency", std::to_string(which));
  const fs::path data =
      testing::showDataWithModule(dir, which == kDrawing ? testing::drawingSong() : testing::waitingSong());
  std::vector<std::string> args = {"--data", data.string(), "--trace"};
  testing::Launch launch;
  if (which == kStuckEncoder) {
    fs::create_directories(dir / "bin");
    std::ofstream(dir / "bin" / "ffmpeg") << "#!/bin/sh\nexec sleep 600\n";
    fs::permissions(dir / "bin" / "ffmpeg", fs::perms::owner_all);
    launch.environment = {{"PATH", (dir / "bin").string() + ":/usr/bin:/bin"}};
    args.insert(args.end(), {"--record", (dir / "show.mkv").string()});
  } else {
    args.push_back("--headless");
  }
  const char* line = which == kDrawing ? "scene 1 phase 9" : which == kWaiting ? "scene 1 phase 2" : "";
  for (auto _ : state) {
    testing::RunningProgram program(launch, args, dir);
    while (program.errorsSoFar().find(line) == std::string::npos)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    program.signal(SIGTERM);
    const testing::ProgramRun run = program.wait();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (run.status != 143) state.SkipWithError("the run did not end with status 143");
  }
  state.SetLabel(which == kWaiting ? "waiting passes" : which == kDrawing ? "plasma frames" : "stuck encoder");
  fs::remove_all(dir);
}
BENCHMARK(BM_StopLatency)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace vantrel
