// Recording a short run of the show into a video as a process: the show
// over a module of three orders, so every later phase draws one frame; the
// video's rate, size, sound and length, and what a recording that cannot
// start leaves behind.
#include <gtest/gtest.h>

#include "command_output.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "program_runs.h"
#include "show_data.h"
#include "sound_fixtures.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::linesOf;
using testing::runProgram;

fs::path scratch() {
  return testing::freshDir("show_recording", ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The default data set with a song of three orders in place of the show's.
fs::path shortShowData(const fs::path& dir) {
  // Its rows as short as a module's can be (one tick at 255 BPM), so the
  // scene 1 passes that wait on the song are over soon.
  data::GdmSong song = testing::fixtureSong(4);
  for (data::GdmPattern& pattern : song.patterns)
    for (auto& row : pattern.cells)
      for (data::GdmCell& cell : row) cell.effects.clear();
  song.speed = 1;
  song.bpm = 255;
  song.orders = {0, 1, 2};
  return testing::showDataWithModule(dir, data::writeGdm(song));
}

// One value of ffprobe's report on a stream ("v:0", "a:0") or the format.
std::string probe(const fs::path& file, const std::string& stream, const std::string& entry) {
  const std::string select = stream.empty() ? "" : " -select_streams " + stream;
  const std::string text = testing::commandOutput("ffprobe -v error" + select + " -count_packets -show_entries " + entry +
                                  " -of default=noprint_wrappers=1:nokey=1 '" + file.string() + "'");
  return text.substr(0, text.find('\n'));
}

double rational(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return std::stod(text);
  return std::stod(text.substr(0, slash)) / std::stod(text.substr(slash + 1));
}

// A Matroska stream's length, "HH:MM:SS.fraction" in its DURATION tag.
double streamSeconds(const fs::path& file, const std::string& stream) {
  const std::string tag = probe(file, stream, "stream_tags=DURATION");
  int hours = 0, minutes = 0;
  double seconds = 0;
  if (std::sscanf(tag.c_str(), "%d:%d:%lf", &hours, &minutes, &seconds) != 3) {
    ADD_FAILURE() << "no duration on stream " << stream << ": '" << tag << "'";
    return 0;
  }
  return hours * 3600.0 + minutes * 60.0 + seconds;
}

struct LastPhase {
  double seconds = 0;
  long frame = 0;
};

// The last line of a trace: "13.554 s  frame 950  scene 5 phase 12  ...".
LastPhase lastPhaseOf(const std::string& trace) {
  const std::vector<std::string> lines = linesOf(trace);
  LastPhase last;
  int scene = 0, phase = 0;
  if (lines.empty() || std::sscanf(lines.back().c_str(), "%lf s frame %ld scene %d phase %d", &last.seconds,
                                   &last.frame, &scene, &phase) != 4 ||
      scene != 5 || phase != 12) {
    ADD_FAILURE() << "the trace does not end with the last phase:\n" << trace;
    return {};
  }
  return last;
}

constexpr double kRetraceRate = double(kRefreshNumerator) / kRefreshDenominator;

TEST(ShowRecording, ShortRunHasTheRetraceRateTheFrameSizeStereoSoundAndTheRunsLength) {
  const fs::path dir = scratch();
  const fs::path video = dir / "short.mkv";
  const testing::ProgramRun run =
      runProgram({"--record", video.string(), "--data", shortShowData(dir).string(), "--trace"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(fs::exists(video));

  EXPECT_NEAR(rational(probe(video, "v:0", "stream=r_frame_rate")), kRetraceRate, 0.01);
  EXPECT_EQ(probe(video, "v:0", "stream=width"), "1600");
  EXPECT_EQ(probe(video, "v:0", "stream=height"), "1200");
  EXPECT_EQ(probe(video, "a:0", "stream=sample_rate"), "44100");
  EXPECT_EQ(probe(video, "a:0", "stream=channels"), "2");

  // After the last phase starts: the closing picture's one frame (its order
  // never comes in this song), the fade to black and the end screen's
  // fade-in, 64 retraces each, then the closing text held for 3 s (210
  // retraces). One video frame per retrace.
  const LastPhase last = lastPhaseOf(run.err);
  constexpr int kClosingRetraces = 1 + 64 + 64 + 210;
  EXPECT_EQ(std::stol(probe(video, "v:0", "stream=nb_read_packets")), last.frame + kClosingRetraces);
  const double runSeconds = last.seconds + kClosingRetraces / kRetraceRate;
  EXPECT_NEAR(streamSeconds(video, "v:0"), runSeconds, 0.2);
  EXPECT_NEAR(streamSeconds(video, "a:0"), runSeconds, 0.2);
  EXPECT_NEAR(rational(probe(video, "", "format=duration")), runSeconds, 0.2);
}

std::vector<fs::path> filesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) files.push_back(entry.path());
  return files;
}

// A recording that cannot start ends at once with one line and status 1,
// before the show begins, and leaves nothing behind.
void expectRefusedRecording(const testing::ProgramRun& run, const fs::path& dir,
                            const std::vector<fs::path>& before) {
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
  EXPECT_EQ(run.err.rfind("vantrel: ", 0), 0u) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(filesUnder(dir), before);
}

TEST(ShowRecording, IntoAMissingDirectoryEndsWithOneLineAndLeavesNothing) {
  const fs::path dir = scratch();
  const testing::ProgramRun run = runProgram({"--record", (dir / "missing" / "short.mkv").string()}, dir);
  expectRefusedRecording(run, dir, {});
}

TEST(ShowRecording, WithoutFfmpegOnThePathEndsWithOneLineAndLeavesNothing) {
  const fs::path dir = scratch();
  const fs::path emptyPath = dir / "bin";
  fs::create_directories(emptyPath);
  const testing::ProgramRun run = runProgram({"--record", (dir / "short.mkv").string()}, dir, emptyPath.string());
  EXPECT_NE(run.err.find("ffmpeg"), std::string::npos) << run.err;
  expectRefusedRecording(run, dir, {emptyPath});
}

}  // namespace
}  // namespace vantrel
