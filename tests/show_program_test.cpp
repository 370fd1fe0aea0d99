// SPDX-License-Identifier: GPL-2.0-or-later
// The program as a process: a whole headless run with its trace, and the
// ways it ends early (no sound card, missing data, a wrong option).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "program/command_line.h"
#include "program/help_text.h"
#include "show/end_screen.h"
#include "support/program_runs.h"

namespace vantrel {
namespace {

using testing::linesOf;
using testing::runProgram;

// Runs the program with chosen options and judges it by its exit status, standard output and
// standard error. Each test passes a directory named after itself, so the tests do not share one.
// In the full run the error stream holds the trace, which traceOf turns into TraceLine values to
// be checked for order; the other tests read that stream as plain messages.
std::filesystem::path scratch() {
  return testing::freshDir("show_program", ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

struct TraceLine {
  double seconds;
  long frame;
  int scene, phase;
};

// Parses "12.345 s  frame 865  scene 1 phase 8  order 3 row 32"; a line of
// any other form fails the test.
std::vector<TraceLine> traceOf(const std::string& err) {
  std::vector<TraceLine> lines;
  for (const std::string& line : linesOf(err)) {
    TraceLine t{};
    unsigned order = 0, row = 0;
    // Stays empty unless all six values parse, so text that did not parse cannot match it.
    char again[128] = "";
    // A space in the sscanf format matches any run of blanks, and text after the last number is
    // ignored. Printing the values again and comparing catches wrong spacing, a different number
    // of decimals and trailing text.
    if (std::sscanf(line.c_str(), "%lf s frame %ld scene %d phase %d order %u row %u", &t.seconds, &t.frame, &t.scene,
                    &t.phase, &order, &row) == 6)
      std::snprintf(again, sizeof again, "%.3f s  frame %ld  scene %d phase %d  order %u row %u", t.seconds, t.frame,
                    t.scene, t.phase, order, row);
    if (line != again) {
      ADD_FAILURE() << "not a trace line: " << line;
      // Goes on after a bad line, so one run reports all of them.
      continue;
    }
    lines.push_back(t);
  }
  return lines;
}

TEST(ShowProgram, HeadlessRunTracesEveryPhaseAlikeTwiceAndLeavesTheClosingLines) {
  const auto dir = scratch();
  const std::vector<std::string> args = {"--headless", "--device", "1", "--trace"};
  const testing::ProgramRun first = runProgram(args, dir), second = runProgram(args, dir);
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;

  const std::vector<std::string> out = linesOf(first.out);
  // Guards the end() - 3 below.
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(out.end() - 3, out.end()),
            (std::vector<std::string>{kTitleLine, kCreditsLine, kClosingLine}));

  const std::vector<TraceLine> trace = traceOf(first.err);
  // Phases of scenes 1 to 5, 70 in all; the trace must name each once, in this order.
  const int phasesPerScene[] = {11, 17, 15, 15, 12};
  std::vector<std::pair<int, int>> expected, traced;
  for (int scene = 1; scene <= 5; ++scene)
    for (int phase = 1; phase <= phasesPerScene[scene - 1]; ++phase) expected.emplace_back(scene, phase);
  for (const TraceLine& line : trace) traced.emplace_back(line.scene, line.phase);
  EXPECT_EQ(traced, expected);
  for (size_t i = 1; i < trace.size(); ++i) {
    // Equal frames are allowed, as several phases may start in the same one.
    EXPECT_GE(trace[i].frame, trace[i - 1].frame) << "trace line " << i + 1;
    EXPECT_GE(trace[i].seconds, trace[i - 1].seconds) << "trace line " << i + 1;
  }
  // The song plays for minutes; the last phase starts late in it.
  ASSERT_FALSE(trace.empty());
  EXPECT_GT(trace.back().seconds, 60.0);

  // Compared byte for byte, times included, so a trace that took its seconds from the wall clock
  // would fail here.
  EXPECT_EQ(second.err, first.err);
  EXPECT_EQ(second.out, first.out);
}

TEST(ShowProgram, DeclinedSoundMenuEndsWithTheMessageAndStatusOne) {
  const testing::ProgramRun run = runProgram({"--headless", "--device", "9"}, scratch());
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> out = linesOf(run.out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "A sound card is required for this demo...");
  // The message belongs on standard output; the error stream stays empty.
  EXPECT_EQ(run.err, "");
}

TEST(ShowProgram, EmptyDataDirectoryEndsNamingTheLogoFile) {
  const auto dir = scratch();
  const auto data = dir / "data";
  // The directory exists but holds nothing, so the error has to be about a file in it.
  std::filesystem::create_directories(data);
  const testing::ProgramRun run = runProgram({"--headless", "--device", "1", "--data", data.string()}, dir);
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> err = linesOf(run.err);
  ASSERT_EQ(err.size(), 1u) << run.err;
  EXPECT_NE(err[0].find("Vantrel.004"), std::string::npos) << err[0];
  EXPECT_NE(err[0].find("File not found"), std::string::npos) << err[0];
}

TEST(ShowProgram, UnknownOptionGivesTheUsageAndStatusTwoBeforeTheShow) {
  const testing::ProgramRun run = runProgram({"--headles"}, scratch());
  EXPECT_EQ(run.status, 2);
  const std::vector<std::string> err = linesOf(run.err);
  ASSERT_FALSE(err.empty());
  // The first line must quote the option as typed; the usage may come anywhere in the error text.
  EXPECT_NE(err[0].find("--headles"), std::string::npos) << err[0];
  EXPECT_NE(run.err.find(usageLine()), std::string::npos) << run.err;
  // Empty output shows that the run ended before printing even the closing lines.
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace vantrel
