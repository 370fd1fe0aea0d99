// SPDX-License-Identifier: GPL-2.0-or-later
// `vantrel --record` of the whole show at the default quality, as the user
// runs it, three times: "x_real_time" is seconds of video (the show's
// length, as ffprobe finds it) per second of wall time, "fps" the frames
// encoded per second, "cpu_s" the CPU time of the program and its encoder
// together; min, median and max over the runs. bench/record_speed.sh splits
// the time between the port and ffmpeg.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string output(const std::string& command) {
  std::string text;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return text;
  char buffer[256];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  ::pclose(pipe);
  return text;
}

double probed(const fs::path& video, const std::string& what) {
  const std::string text =
      output("ffprobe -v error " + what + " -of default=noprint_wrappers=1:nokey=1 '" + video.string() + "'");
  return text.empty() ? 0 : std::stod(text);
}

// CPU seconds of every child process waited for so far, and their children.
double childrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_RecordWholeShow(benchmark::State& state) {
  const fs::path video = fs::temp_directory_path() / ("vantrel_record_bench_" + std::to_string(::getpid()) + ".mkv");
  double videoSeconds = 0, wallSeconds = 0, frames = 0, cpuSeconds = 0;
  for (auto _ : state) {
    const std::string command =
        std::string("'") + VANTREL_PROGRAM + "' --record '" + video.string() + "' --device 1 >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = childrenCpuSeconds();
    const int status = std::system(command.c_str());
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpuSeconds += childrenCpuSeconds() - cpuBefore;
    if (status != 0) {
      state.SkipWithError("the recording failed");
      break;
    }
    videoSeconds += probed(video, "-show_entries format=duration");
    frames += probed(video, "-select_streams v:0 -count_packets -show_entries stream=nb_read_packets");
    fs::remove(video);
  }
  state.counters["video_s"] = videoSeconds / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = videoSeconds / wallSeconds;
  state.counters["fps"] = frames / wallSeconds;
  state.counters["cpu_s"] = cpuSeconds / static_cast<double>(state.iterations());
}
double least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double most(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }
BENCHMARK(BM_RecordWholeShow)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", least)
    ->ComputeStatistics("max", most)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
