// SPDX-License-Identifier: GPL-2.0-or-later
// What the program says when it cannot do what it was asked: usage faults
// (status 2 and the usage lines), data files that are no files, and an
// encoder failing at the final join.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_runs.h"
#include "test_scratch.h"
#include "program/command_line.h"
#include "program/help_text.h"
#include "show_data.h"
#include "sound_fixtures.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

fs::path scratch() { return testing::freshDirForThisTest("messages"); }

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* line;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class UsageFault : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageFault, SaysWhatIsWrongThenTheUsageWithStatus2) {
  const UsageCase& c = GetParam();
  const testing::ProgramRun run = testing::runProgram(c.args, scratch());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, std::string("vantrel: ") + c.line + "\n" + usageLine() + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageFault,
    ::testing::Values(UsageCase{"EmptyRecordName", {"--headless", "--record", ""}, "--record needs a file name"},
                      UsageCase{"EmptyDumpName", {"--headless", "--dump", ""}, "--dump needs a directory name"},
                      UsageCase{"FramesWithoutDump", {"--headless", "--frames", "3"}, "--frames needs --dump"},
                      UsageCase{"ForceWithoutRecord", {"--headless", "--force"}, "--force needs --record"},
                      UsageCase{"NegativeFrame",
                                {"--headless", "--dump", "d", "--frames", "-5"},
                                "bad value for --frames: '-5' (want N or A-B, A <= B)"},
                      UsageCase{"BackwardsRange",
                                {"--headless", "--dump", "d", "--frames", "9-3"},
                                "bad value for --frames: '9-3' (want N or A-B, A <= B)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A data file that is there but no file one can read.
enum class Standing { Directory, LinkLoop };

struct DataFileCase {
  const char* name;
  Standing standing;
  const char* line;
};

void PrintTo(const DataFileCase& c, std::ostream* out) { *out << c.name; }

class DataFileFault : public ::testing::TestWithParam<DataFileCase> {};

TEST_P(DataFileFault, IsNamedWithItsReason) {
  const DataFileCase& c = GetParam();
  const fs::path dir = scratch();
  const fs::path data = testing::showDataWithModule(dir, data::writeGdm(testing::fixtureSong(4)));
  const fs::path picture = data / "Vantrel.009";
  fs::remove(picture);
  if (c.standing == Standing::Directory) {
    fs::create_directory(picture);
  } else {
    fs::create_symlink("Vantrel.009", picture);
  }
  const testing::ProgramRun run = testing::runProgram({"--data", data.string(), "--headless"}, dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(testing::linesOf(run.err), std::vector<std::string>{c.line});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileFault,
    ::testing::Values(DataFileCase{"Directory", Standing::Directory, "vantrel: Vantrel.009: is a directory"},
                      DataFileCase{"LinkLoop", Standing::LinkLoop,
                                   "vantrel: Vantrel.009: Too many levels of symbolic links"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Messages, AFailedEndOfEncodingQuotesTheEncodersLastErrorLine) {
  const fs::path dir = scratch();
  data::GdmSong song = testing::fixtureSong(4);
  song.orders = {0, 1, 2};
  const fs::path data = testing::showDataWithModule(dir, data::writeGdm(song));
  // Takes the pictures; fails at their end as a full disk does.
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  std::ofstream(bin / "ffmpeg") << "#!/bin/sh\n"
                                   "cat > /dev/null\n"
                                   "echo 'Error writing trailer: No space left on device' >&2\n"
                                   "exit 1\n";
  fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
  const testing::ProgramRun run = testing::runProgram(
      {"--data", data.string(), "--headless", "--record", (dir / "show.mkv").string()}, dir, bin.string() + ":/usr/bin:/bin");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(testing::linesOf(run.err),
            std::vector<std::string>{
                "vantrel: cannot record: ffmpeg failed (exit status 1): Error writing trailer: No space left on device"});
  EXPECT_FALSE(fs::exists(dir / "show.mkv"));
}

}  // namespace
}  // namespace vantrel
