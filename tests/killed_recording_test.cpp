// SPDX-License-Identifier: GPL-2.0-or-later
// A recording killed outright (kill -9, which no handler sees): its
// encoder goes with it, and the folder it was made in is removed, with a
// note, by the next recording to the same file.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/program_runs.h"
#include "support/test_scratch.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits until `ready`, for as long as the program runs.
bool waitFor(const testing::RunningProgram& program, const std::function<bool()>& ready) {
  while (!ready()) {
    if (!program.running()) return ready();
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Whether a process is there and not just its exit status waiting for a
// parent to collect it.
bool processRunning(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string number, name, state;
  return static_cast<bool>(stat >> number >> name >> state) && state != "Z" && state != "X";
}

// Everything in a folder whose name starts with a dot.
std::vector<std::string> hiddenIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().filename().string());
  return names;
}

TEST(KilledRecording, TakesItsEncoderAlongAndTheNextRecordingRemovesWhatItLeft) {
  const fs::path dir = testing::freshDirForThisTest("killed_recording");
  const fs::path bin = dir / "bin", pidFile = dir / "encoder.pid";
  fs::create_directories(bin);
  // An encoder that takes everything, writing a file in the recording's
  // folder as ffmpeg does, and goes on once its inputs end, as ffmpeg goes
  // on to finish its file.
  std::ofstream(bin / "ffmpeg") << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\n"
                                << "for last; do :; done\necho partial > \"$last\"\n"
                                << "cat <&3 > /dev/null &\ncat > /dev/null\nexec sleep 600\n";
  fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
  const fs::path target = dir / "show.mkv";
  const std::vector<std::string> args = {"--record", target.string(), "--quality", "archive"};

  pid_t encoder = -1;
  {
    testing::RunningProgram program(testing::programLaunch(bin.string() + ":/usr/bin:/bin"), args, dir);
    ASSERT_TRUE(waitFor(program, [&] { return fs::exists(pidFile) && fs::file_size(pidFile) > 0; }))
        << program.errorsSoFar();
    std::ifstream(pidFile) >> encoder;
    ASSERT_GT(encoder, 0);
    ASSERT_TRUE(processRunning(encoder));
    program.signal(SIGKILL);
    program.wait();
  }
  // The kernel ends it as the program dies; a minute is for a machine
  // under any load, not a measure.
  const auto giveUp = std::chrono::steady_clock::now() + 60s;
  while (processRunning(encoder) && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(5ms);
  EXPECT_FALSE(processRunning(encoder)) << "the encoder outlived the killed program";
  if (processRunning(encoder)) ::kill(encoder, SIGKILL);
  const std::vector<std::string> left = hiddenIn(dir);
  ASSERT_EQ(left.size(), 1u) << "the killed run left no folder to clean up";

  // The next recording to the same file, with the real encoder.
  const testing::ProgramRun next = testing::runLaunch(
      testing::programLaunch(), {"--record", target.string(), "--quality", "archive", "--start", "5.12"}, dir);
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_NE(next.err.find("vantrel: removed " + (dir / left.front()).string() +
                          ", left by a recording to the same file that was killed\n"),
            std::string::npos)
      << next.err;
  EXPECT_TRUE(hiddenIn(dir).empty());
  EXPECT_TRUE(fs::exists(target));
}

}  // namespace
}  // namespace vantrel
