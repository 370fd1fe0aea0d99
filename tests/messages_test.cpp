// SPDX-License-Identifier: GPL-2.0-or-later
// What the program says when it cannot do what it was asked: usage faults
// (status 2 and the usage lines), data files that are no files, and an
// encoder failing at the final join.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "program/command_line.h"
#include "program/help_text.h"
#include "support/case_names.h"
#include "support/program_runs.h"
#include "support/show_data.h"
#include "support/sound_fixtures.h"
#include "support/test_scratch.h"

namespace vantrel {
namespace {

using testing::PrintTo;

namespace fs = std::filesystem;

// The callers here ask for it once per test and keep the path when they need it again, so the
// data, the program's output and the checks share one folder.
fs::path scratch() { return testing::freshDirForThisTest("messages"); }

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  // The complaint alone. The test puts "vantrel: " before it and the usage line after it, which is
  // why no case here spells those out.
  const char* line;
};

class UsageFault : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageFault, SaysWhatIsWrongThenTheUsageWithStatus2) {
  const UsageCase& c = GetParam();
  const testing::ProgramRun run = testing::runProgram(c.args, scratch());
  EXPECT_EQ(run.status, 2);
  // Compares all of stderr, so an extra line fails as surely as a wrong one. For --scale 0 it must
  // be "vantrel: bad value for --scale: '0' (1 to 16)", a newline, the usage line and a last
  // newline.
  EXPECT_EQ(run.err, std::string("vantrel: ") + c.line + "\n" + usageLine() + "\n");
}

// The numeric cases sit just outside a range where they can: 0 and 17 for a scale of 1 to 16. What
// is printed for a case becomes the end of its test's name, so names must differ and hold nothing
// but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageFault,
    ::testing::Values(UsageCase{"EmptyRecordName", {"--headless", "--record", ""}, "--record needs a file name"},
                      UsageCase{"EmptyDumpName", {"--headless", "--dump", ""}, "--dump needs a directory name"},
                      UsageCase{"EmptyDataName", {"--headless", "--data", ""}, "--data needs a directory name"},
                      UsageCase{"FramesWithoutDump", {"--headless", "--frames", "3"}, "--frames needs --dump"},
                      UsageCase{"ForceWithoutRecord", {"--headless", "--force"}, "--force needs --record"},
                      UsageCase{"NegativeFrame",
                                {"--headless", "--dump", "d", "--frames", "-5"},
                                "bad value for --frames: '-5' (want N or A-B, A <= B)"},
                      UsageCase{"BackwardsRange",
                                {"--headless", "--dump", "d", "--frames", "9-3"},
                                "bad value for --frames: '9-3' (want N or A-B, A <= B)"},
                      UsageCase{"ScaleBelowRange", {"--scale", "0"}, "bad value for --scale: '0' (1 to 16)"},
                      UsageCase{"ScaleAboveRange", {"--scale", "17"}, "bad value for --scale: '17' (1 to 16)"},
                      UsageCase{"VolumeAboveRange", {"--volume", "200"}, "bad value for --volume: '200' (0 to 100)"},
                      UsageCase{"VolumeNotANumber", {"--volume", "loud"}, "bad value for --volume: 'loud' (0 to 100)"},
                      // Refused before anything starts, as any bad value is.
                      UsageCase{"RecordNameWithoutVideoExtension",
                                {"--record", "x.avi"},
                                "bad value for --record: 'x.avi' (a name ending in .mkv, .mp4 or .mov)"},
                      UsageCase{"RecordNameWithoutExtension",
                                {"--record", "show"},
                                "bad value for --record: 'show' (a name ending in .mkv, .mp4 or .mov)"}),
    ::testing::PrintToStringParamName());

// A data file that is there but no file one can read, or larger than any
// file of its format: refused before it is read, in one line naming it.
enum class Standing { Directory, LinkLoop, Oversized };

struct DataFileCase {
  const char* name;
  const char* file;
  Standing standing;
  uint64_t size;  // of an Oversized file, made sparse: nothing is written
  // The whole line as printed, with "vantrel: " in front, unlike the line of a UsageCase.
  const char* line;
};

class DataFileFault : public ::testing::TestWithParam<DataFileCase> {};

TEST_P(DataFileFault, IsNamedWithItsReason) {
  const DataFileCase& c = GetParam();
  const fs::path dir = scratch();
  // Starts from a folder of show data with the module in it and then alters the one file the case
  // names, so the complaint has to be about that file.
  const fs::path data = testing::showDataWithModule(dir, data::writeGdm(testing::fixtureSong(4)));
  const fs::path file = data / c.file;
  switch (c.standing) {
    case Standing::Directory:
      // The name has to be free first: neither create_directory nor create_symlink replaces a
      // regular file, and both throw if one is there.
      fs::remove(file);
      fs::create_directory(file);
      break;
    case Standing::LinkLoop:
      fs::remove(file);
      // The link's target is relative and so is looked up in the link's own folder, where it is
      // the link itself. Opening it follows the link round until the system gives up with ELOOP.
      fs::create_symlink(c.file, file);
      break;
    // The file is kept here, since resize_file needs one to lengthen; the added bytes read as
    // zeros.
    case Standing::Oversized: fs::resize_file(file, c.size); break;
  }
  const testing::ProgramRun run = testing::runProgram({"--data", data.string(), "--headless"}, dir);
  EXPECT_EQ(run.status, 1);
  // One expected element means exactly one line: neither the usage nor a second complaint may
  // follow.
  EXPECT_EQ(testing::linesOf(run.err), std::vector<std::string>{c.line});
}

// Each size limit is passed by a single byte, such as 769 against 768 for the palette. The
// five-gigabyte module needs more than 32 bits: cut to 32 bits its size would be 1073741824, still
// too large, but the number in the message would be wrong. The link loop's wording is glibc's text
// for ELOOP.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileFault,
    ::testing::Values(
        DataFileCase{"MenuPictureDirectory", "Vantrel.000", Standing::Directory, 0,
                     "vantrel: Vantrel.000: is a directory"},
        DataFileCase{"PaletteDirectory", "Vantrel.001", Standing::Directory, 0, "vantrel: Vantrel.001: is a directory"},
        DataFileCase{"DriverPackDirectory", "Vantrel.002", Standing::Directory, 0,
                     "vantrel: Vantrel.002: is a directory"},
        DataFileCase{"ModuleDirectory", "Vantrel.003", Standing::Directory, 0, "vantrel: Vantrel.003: is a directory"},
        DataFileCase{"LogoDirectory", "Vantrel.004", Standing::Directory, 0, "vantrel: Vantrel.004: is a directory"},
        DataFileCase{"Directory", "Vantrel.009", Standing::Directory, 0, "vantrel: Vantrel.009: is a directory"},
        DataFileCase{"LinkLoop", "Vantrel.009", Standing::LinkLoop, 0,
                     "vantrel: Vantrel.009: Too many levels of symbolic links"},
        DataFileCase{"ModuleLinkLoop", "Vantrel.003", Standing::LinkLoop, 0,
                     "vantrel: Vantrel.003: Too many levels of symbolic links"},
        DataFileCase{"PictureOneByteTooLong", "Vantrel.009", Standing::Oversized, 65543,
                     "vantrel: Vantrel.009: 65543 bytes, larger than any picture (at most 65542 bytes)"},
        DataFileCase{"PaletteOneByteTooLong", "Vantrel.001", Standing::Oversized, 769,
                     "vantrel: Vantrel.001: 769 bytes, larger than any palette (at most 768 bytes)"},
        DataFileCase{"DriverPackOneByteTooLong", "Vantrel.002", Standing::Oversized, 65537,
                     "vantrel: Vantrel.002: 65537 bytes, larger than any driver pack (at most 65536 bytes)"},
        DataFileCase{"ModuleOneByteTooLong", "Vantrel.003", Standing::Oversized, 50413149,
                     "vantrel: Vantrel.003: 50413149 bytes, larger than any module (at most 50413148 bytes)"},
        DataFileCase{"ModuleOfFiveGigabytes", "Vantrel.003", Standing::Oversized, uint64_t{5} << 30,
                     "vantrel: Vantrel.003: 5368709120 bytes, larger than any module (at most 50413148 bytes)"}),
    ::testing::PrintToStringParamName());

// A module with bytes after its layout plays as it does without them: the
// tail is never read.
TEST(Messages, AModulesTailChangesNothing) {
  const fs::path dir = scratch();
  const std::vector<uint8_t> module = data::writeGdm(testing::fixtureSong(4));
  const fs::path data = testing::showDataWithModule(dir, module);
  const std::vector<std::string> args = {"--data", data.string(), "--headless", "--trace"};
  const testing::ProgramRun plain = testing::runProgram(args, dir);
  // Adds 41943040 zero bytes. The whole file must stay within the 50413148 bytes allowed for a
  // module, or it would be refused for its size; that leaves 8470108 bytes for the module itself.
  fs::resize_file(data / "Vantrel.003", module.size() + (40 << 20));
  const testing::ProgramRun withTail = testing::runProgram(args, dir);
  EXPECT_EQ(withTail.status, plain.status);
  EXPECT_EQ(withTail.out, plain.out);
  EXPECT_EQ(withTail.err, plain.err);
}

// A --frames range that dumps nothing says why, in one line, and the run
// still ends well. The retraces are the default show's, read from its trace.
class EmptyDumpRange : public ::testing::Test {
 protected:
  // gtest runs this once, before the first test of the suite, so the default show is played a
  // single time for all of them. No test is current yet, so the folder is given by name instead of
  // through scratch().
  static void SetUpTestSuite() {
    const testing::ProgramRun run =
        testing::runProgram({"--headless", "--trace"}, testing::freshDir("messages", "EmptyDumpRangeTrace"));
    ASSERT_EQ(run.status, 0) << run.err;
    trace_ = testing::linesOf(run.err);
  }
  // The retrace a trace line starts its phase at.
  static int64_t retraceOf(const std::string& line) { return std::stoll(line.substr(line.find("frame ") + 6)); }
  // The dump of `range` (and `more` arguments): its one line, the folder empty.
  static std::string lineOfDump(const std::string& range, const std::vector<std::string>& more = {}) {
    const fs::path dir = scratch();
    std::vector<std::string> args = {"--headless", "--dump", (dir / "frames").string(), "--frames", range};
    args.insert(args.end(), more.begin(), more.end());
    const testing::ProgramRun run = testing::runProgram(args, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    // is_empty throws on a folder that does not exist, so the run has to create the dump folder
    // even when no picture goes into it.
    EXPECT_TRUE(fs::is_empty(dir / "frames"));
    const auto lines = testing::linesOf(run.err);
    // With any other number of lines the whole of stderr is returned, so the caller's comparison
    // fails and shows everything the run said.
    return lines.size() == 1 ? lines.front() : run.err;
  }
  static std::vector<std::string> trace_;
};
// Filled by SetUpTestSuite and only read afterwards, so the tests can run in any order or alone.
std::vector<std::string> EmptyDumpRange::trace_;

TEST_F(EmptyDumpRange, PastTheEndNamesTheLastRetrace) {
  // The closing picture and the closing text fade after the last phase.
  const std::string line = lineOfDump("900000-900010");
  const std::string start = "vantrel: --frames 900000-900010: nothing dumped: the show's last retrace is ";
  // Has to stop the test on a mismatch: the next step parses a number right behind this prefix,
  // and substr or stoll would throw if it were not there.
  ASSERT_EQ(line.substr(0, start.size()), start);
  EXPECT_GT(std::stoll(line.substr(start.size())), retraceOf(trace_.back()));
}

TEST_F(EmptyDumpRange, BeforeTheStartNamesTheFirstRetrace) {
  const auto scene2 = std::find_if(trace_.begin(), trace_.end(), [](const std::string& l) {
    return l.find("scene 2 phase 1 ") != std::string::npos;
  });
  ASSERT_NE(scene2, trace_.end());
  // The first retrace of a run is one past the number on its opening phase's trace line: if scene
  // 2 starts at "frame 1200", the message must say 1201. The range 0-10 has to end before that.
  EXPECT_EQ(
      lineOfDump("0-10", {"--start", "2"}),
      "vantrel: --frames 0-10: nothing dumped: the run's first retrace is " + std::to_string(retraceOf(*scene2) + 1));
}

TEST_F(EmptyDumpRange, InsideAWaitNamesTheStretchWithoutRetraces) {
  // A phase that only waits for the music draws no retrace: the next phase
  // starts seconds later at the same retrace, and the one after it is in
  // the stretch.
  std::optional<int64_t> stale;
  // A trace line begins with its time in seconds, which stod reads. Lines at 12.0 and 15.5 that
  // both say frame 700 give 700, and the dump then asks for 701. Phases less than a second apart
  // at one retrace are passed over, as they show no real wait.
  for (size_t i = 1; i < trace_.size() && !stale; ++i)
    if (retraceOf(trace_[i]) == retraceOf(trace_[i - 1]) && std::stod(trace_[i]) > std::stod(trace_[i - 1]) + 1)
      stale = retraceOf(trace_[i]);
  ASSERT_TRUE(stale) << "the show never waits without drawing";
  const std::string next = std::to_string(*stale + 1);
  const std::string line = lineOfDump(next);
  const std::string start =
      "vantrel: --frames " + next + ": nothing dumped: the show drew no retrace from " + next + " to ";
  ASSERT_EQ(line.substr(0, start.size()), start);
  // The stretch must reach beyond the retrace asked for, so its end is strictly greater than its
  // start.
  EXPECT_GT(std::stoll(line.substr(start.size())), *stale + 1);
  EXPECT_TRUE(line.ends_with(" (it waited for the music)")) << line;
}

TEST(Messages, AFailedEndOfEncodingQuotesTheEncodersLastErrorLine) {
  const fs::path dir = scratch();
  data::GdmSong song = testing::fixtureSong(4);
  song.orders = {0, 1, 2};
  const fs::path data = testing::showDataWithModule(dir, data::writeGdm(song));
  // Takes the pictures and the sound; fails at their end as a full disk does.
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  // The script drains descriptor 3 in the background while it reads stdin, because taking them in
  // turn could leave the program blocked on a full pipe. After wait both inputs have ended, so the
  // failure comes at the close and not during the show. The temporary stream closes the file at
  // the end of this statement, before anything runs it.
  std::ofstream(bin / "ffmpeg") << "#!/bin/sh\n"
                                   "cat <&3 > /dev/null &\n"
                                   "cat > /dev/null\n"
                                   "wait\n"
                                   "echo 'Error writing trailer: No space left on device' >&2\n"
                                   "exit 1\n";
  // A new file has no execute permission, and without it the search for ffmpeg would pass over the
  // script and might find an installed one.
  fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
  // The script's folder leads the search path, so its ffmpeg is found before any other; the system
  // folders behind it supply cat.
  const testing::ProgramRun run =
      testing::runProgram({"--data", data.string(), "--headless", "--record", (dir / "show.mkv").string()}, dir,
                          bin.string() + ":/usr/bin:/bin");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(
      testing::linesBesidesProgress(run.err),
      std::vector<std::string>{
          "vantrel: cannot record: ffmpeg failed (exit status 1): Error writing trailer: No space left on device"});
  // The script never writes an output file, so anything under this name would have been left by
  // the program itself.
  EXPECT_FALSE(fs::exists(dir / "show.mkv"));
}

}  // namespace
}  // namespace vantrel
