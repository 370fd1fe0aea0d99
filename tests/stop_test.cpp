// SPDX-License-Identifier: GPL-2.0-or-later
// Runs that have to end: a stop signal in each kind of loop of a run
// (waiting passes, drawing frames, a recording whose encoder is stuck), and
// songs that never reach the position a phase waits for.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/case_names.h"
#include "support/endless_songs.h"
#include "support/program_runs.h"
#include "support/show_data.h"
#include "support/sound_fixtures.h"
#include "support/test_scratch.h"
#include "support/virtual_display.h"

namespace vantrel {
namespace {

using testing::PrintTo;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::drawingSong;
using testing::waitingSong;

fs::path scratch() { return testing::freshDirForThisTest("stop"); }

// A program that takes the encoder's place and never reads its input: its
// process id goes into `pidFile`, and it then sleeps.
fs::path stuckEncoder(const fs::path& dir, const fs::path& pidFile) {
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  std::ofstream(bin / "ffmpeg") << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\nexec sleep 600\n";
  fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
  return bin;
}

// Waits until `ready`, for as long as the program runs: however slow a
// loaded machine is, only the end of the program (or ctest's timeout)
// ends the wait.
bool waitFor(const testing::RunningProgram& program, const std::function<bool()>& ready) {
  while (!ready()) {
    if (!program.running()) return ready();
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

bool processAlive(pid_t pid) { return ::kill(pid, 0) == 0; }

// Everything in the directory a run was told to write into.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  return names;
}

// A window run waits at the strobe warning unless it is told not to.
enum class Run { Headless, Recording, StuckRecording, Window, WindowWarning };

struct SignalCase {
  const char* name;
  Run run;
  std::vector<uint8_t> (*song)();
  const char* phaseLine;  // waited for in the trace before the signal ("": none)
  int signal;
  int status;
  const char* word;  // the last line on standard error; "" for none
};

class StopSignal : public ::testing::TestWithParam<SignalCase> {
 protected:
  static void SetUpTestSuite() { display_ = std::make_unique<testing::VirtualDisplay>(); }
  static void TearDownTestSuite() { display_.reset(); }
  static std::unique_ptr<testing::VirtualDisplay> display_;
};
std::unique_ptr<testing::VirtualDisplay> StopSignal::display_;

TEST_P(StopSignal, EndsTheRunWithItsStatusAndLeavesNothing) {
  const SignalCase& c = GetParam();
  const fs::path dir = scratch();
  const fs::path data = testing::showDataWithModule(dir, c.song());
  const fs::path out = dir / "out";
  fs::create_directories(out);
  std::vector<std::string> args = {"--data", data.string(), "--trace"};
  if (c.run == Run::Headless) args.push_back("--headless");
  if (c.run == Run::Recording || c.run == Run::StuckRecording)
    args.insert(args.end(), {"--record", (out / "show.mkv").string()});
  // The encoder is not what is tested: the cheapest quality, lossless at
  // 320x200, keeps a loaded machine's encoder from holding the run up.
  if (c.run == Run::Recording) args.insert(args.end(), {"--quality", "archive"});
  const fs::path pidFile = dir / "encoder.pid";
  std::optional<std::string> path;
  if (c.run == Run::StuckRecording) path = stuckEncoder(dir, pidFile).string() + ":/usr/bin:/bin";
  testing::Launch launch = testing::programLaunch(path);
  if (c.run == Run::Window || c.run == Run::WindowWarning) {
    ASSERT_TRUE(display_->display()) << "Xvfb did not start";
    // The output that plays nothing, so no sound device is needed.
    args.insert(args.end(), {"--device", "6"});
    if (c.run == Run::Window) args.push_back("--no-warning");
    launch.environment = {{"DISPLAY", *display_->display()},
                          {"WAYLAND_DISPLAY", {}},
                          {"SDL_VIDEODRIVER", "x11"},
                          {"SDL_AUDIODRIVER", "dummy"}};
  }

  testing::RunningProgram program(launch, args, dir);
  ASSERT_TRUE(waitFor(program, [&] { return program.errorsSoFar().find(c.phaseLine) != std::string::npos; }))
      << program.errorsSoFar();
  pid_t encoder = -1;
  if (c.run == Run::StuckRecording) {
    ASSERT_TRUE(waitFor(program, [&] { return fs::exists(pidFile) && fs::file_size(pidFile) > 0; }));
    std::ifstream(pidFile) >> encoder;
    // Long enough for the title's first picture to fill the pipe and block.
    std::this_thread::sleep_for(200ms);
  }
  program.signal(c.signal);
  const testing::ProgramRun run = program.wait();

  EXPECT_EQ(run.status, c.status) << run.err;
  const auto lines = testing::linesBesidesProgress(run.err);
  ASSERT_FALSE(lines.empty());
  if (*c.word) {
    EXPECT_EQ(lines.back(), std::string("vantrel: ") + c.word);
  } else {
    EXPECT_NE(lines.back().find(c.phaseLine), std::string::npos) << run.err;
  }
  // It ended in the loop it was in, not at a later one that looks.
  if (*c.phaseLine && lines.size() >= 2) {
    EXPECT_NE(lines[lines.size() - (*c.word ? 2 : 1)].find(c.phaseLine), std::string::npos) << run.err;
  }
  EXPECT_TRUE(namesIn(out).empty()) << namesIn(out).front();
  if (encoder > 0) {
    EXPECT_FALSE(processAlive(encoder)) << "the encoder was left running";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StopSignal,
    ::testing::Values(
        SignalCase{"InterruptWhileWaiting", Run::Headless, waitingSong, "scene 1 phase 2", SIGINT, 130, "interrupted"},
        SignalCase{"TerminateWhileWaiting", Run::Headless, waitingSong, "scene 1 phase 2", SIGTERM, 143, "terminated"},
        SignalCase{"HangUpWhileWaiting", Run::Headless, waitingSong, "scene 1 phase 2", SIGHUP, 129, "hung up"},
        SignalCase{"InterruptWhileDrawing", Run::Headless, drawingSong, "scene 1 phase 9", SIGINT, 130, "interrupted"},
        SignalCase{"HangUpWhileDrawing", Run::Headless, drawingSong, "scene 1 phase 9", SIGHUP, 129, "hung up"},
        SignalCase{"HangUpWhileRecording", Run::Recording, testing::heardWaitingSong, "scene 1 phase 1", SIGHUP, 129,
                   "hung up"},
        SignalCase{"TerminateWhileRecording", Run::Recording, testing::heardDrawingSong, "scene 1 phase 1", SIGTERM,
                   143, "terminated"},
        SignalCase{"InterruptWhileTheEncoderIsStuck", Run::StuckRecording, waitingSong, "", SIGINT, 130, "interrupted"},
        SignalCase{"HangUpWhileTheEncoderIsStuck", Run::StuckRecording, waitingSong, "", SIGHUP, 129, "hung up"},
        // A window closes as its close button closes it (SDL alone would
        // leave a hang-up to end the process).
        SignalCase{"HangUpTheWindowWhileWaiting", Run::Window, testing::heardWaitingSong, "scene 1 phase 2", SIGHUP, 0,
                   ""},
        // The warning comes before anything of the show: the handlers are
        // there from the program's first moment.
        SignalCase{"HangUpTheWindowAtTheWarning", Run::WindowWarning, testing::heardWaitingSong, "fast strobe", SIGHUP,
                   0, ""},
        SignalCase{"InterruptTheWindowAtTheWarning", Run::WindowWarning, testing::heardWaitingSong, "fast strobe",
                   SIGINT, 0, ""}),
    ::testing::PrintToStringParamName());

// A signal the program was started with ignored stays ignored: `nohup`
// ignores SIGHUP, a shell's background job SIGINT. The run is then
// terminated; as the first stop signal names the status, 143 shows that
// the ignored one never counted.
struct IgnoredCase {
  const char* name;
  std::vector<std::string> wrapper;  // runs the program with the signal ignored
  Run run;                           // Headless, or StuckRecording: a recording blocked on its encoder
  int signal;
};

class IgnoredSignal : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(IgnoredSignal, StaysIgnoredWhileTheOthersStillStopTheRun) {
  const IgnoredCase& c = GetParam();
  const fs::path dir = scratch();
  const fs::path data = testing::showDataWithModule(dir, waitingSong());
  const fs::path out = dir / "out";
  fs::create_directories(out);
  std::vector<std::string> args(c.wrapper.begin() + 1, c.wrapper.end());
  args.insert(args.end(), {VANTREL_PROGRAM, "--data", data.string(), "--headless", "--trace"});
  const fs::path pidFile = dir / "encoder.pid";
  testing::Launch launch;
  launch.program = c.wrapper.front();
  if (c.run == Run::StuckRecording) {
    args.insert(args.end(), {"--record", (out / "show.mkv").string()});
    launch.environment = {{"PATH", stuckEncoder(dir, pidFile).string() + ":/usr/bin:/bin"}};
  }

  testing::RunningProgram program(launch, args, dir);
  if (c.run == Run::StuckRecording) {
    ASSERT_TRUE(waitFor(program, [&] { return fs::exists(pidFile) && fs::file_size(pidFile) > 0; }));
  } else {
    ASSERT_TRUE(waitFor(program, [&] { return program.errorsSoFar().find("scene 1 phase 2") != std::string::npos; }))
        << program.errorsSoFar();
  }
  program.signal(c.signal);
  program.signal(SIGTERM);
  const testing::ProgramRun run = program.wait();

  EXPECT_EQ(run.status, 143) << run.err;
  const auto lines = testing::linesOf(run.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "vantrel: terminated");
  EXPECT_TRUE(namesIn(out).empty()) << namesIn(out).front();
}

const std::vector<std::string> kNohup = {"/usr/bin/nohup"};
const std::vector<std::string> kInBackground = {"/bin/sh", "-c", "trap '' INT; exec \"$0\" \"$@\""};

INSTANTIATE_TEST_SUITE_P(
    Starts, IgnoredSignal,
    ::testing::Values(IgnoredCase{"HangUpUnderNohup", kNohup, Run::Headless, SIGHUP},
                      IgnoredCase{"HangUpUnderNohupWhileRecording", kNohup, Run::StuckRecording, SIGHUP},
                      IgnoredCase{"InterruptInTheBackground", kInBackground, Run::Headless, SIGINT}),
    ::testing::PrintToStringParamName());

// A song that loops without ever reaching what a phase waits for.
struct UnreachableCase {
  const char* name;
  std::vector<uint8_t> (*song)();
  bool record;
  const char* line;
};

// One order, played over and over: scene 1 waits for its end.
std::vector<uint8_t> oneOrderSong() { return data::writeGdm(testing::quickSong({0}, 1)); }

// Order 2 jumps back to its own start at row 10, before the row 48 that
// scene 1 waits for.
std::vector<uint8_t> shortLoopSong() {
  data::GdmSong song = testing::quickSong({0, 1, 2}, 3);
  song.patterns[2].cells[10][0].effects = {{0x0B, 2}};
  return data::writeGdm(song);
}

class UnreachableWait : public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(UnreachableWait, EndsWithOneLineNamingTheWaitAndLeavesNothing) {
  const UnreachableCase& c = GetParam();
  const fs::path dir = scratch();
  const fs::path data = testing::showDataWithModule(dir, c.song());
  const fs::path out = dir / "out";
  fs::create_directories(out);
  std::vector<std::string> args = {"--data", data.string(), "--headless"};
  if (c.record) args.insert(args.end(), {"--record", (out / "show.mkv").string()});

  const testing::ProgramRun run = testing::runProgram(args, dir);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(testing::linesBesidesProgress(run.err), std::vector<std::string>{std::string("vantrel: ") + c.line});
  EXPECT_TRUE(namesIn(out).empty()) << namesIn(out).front();
}

INSTANTIATE_TEST_SUITE_P(
    Songs, UnreachableWait,
    ::testing::Values(UnreachableCase{"OneOrder", oneOrderSong, false,
                                      "the song never reaches what scene 1, phase 2 waits for (the end of order 0)"},
                      UnreachableCase{"OneOrderRecorded", oneOrderSong, true,
                                      "the song never reaches what scene 1, phase 2 waits for (the end of order 0)"},
                      UnreachableCase{"LoopBeforeTheRow", shortLoopSong, false,
                                      "the song never reaches what scene 1, phase 4 waits for (order 2, row 48)"}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace vantrel
