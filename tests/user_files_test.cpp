// SPDX-License-Identifier: GPL-2.0-or-later
// No file of the user's is replaced or written through: recordings that
// would land on an existing file or directory, or in no place at all, are
// refused before anything is rendered; frame dumps never follow a link or
// replace a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/program_runs.h"
#include "support/show_data.h"
#include "support/sound_fixtures.h"
#include "support/test_scratch.h"

namespace vantrel {
namespace {

using testing::PrintTo;

namespace fs = std::filesystem;

fs::path scratch() { return testing::freshDirForThisTest("user_files"); }

// What the user had before the run: a file, a directory, or a link to a
// file elsewhere, at `place` inside the run's output directory.
enum class Planted { File, Directory, LinkToFile };

struct OverwriteCase {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the planted path
  const char* place;
  Planted planted;
  int status;
  const char* line;  // the one line on standard error, "" when it succeeds; "@" stands for the planted path
};

std::string replaced(std::string text, const std::string& path) {
  for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, path);
  return text;
}

class UserFiles : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(UserFiles, AreNeverReplacedOrWrittenThrough) {
  const OverwriteCase& c = GetParam();
  const fs::path dir = scratch();
  // A song of three short orders: a whole run takes a moment.
  data::GdmSong song = testing::fixtureSong(4);
  song.orders = {0, 1, 2};
  const fs::path data = testing::showDataWithModule(dir, data::writeGdm(song));
  const fs::path out = dir / "out", elsewhere = dir / "elsewhere.txt";
  fs::create_directories(out);
  std::ofstream(elsewhere) << "the user's words";
  const fs::path place = out / c.place;
  switch (c.planted) {
    case Planted::File:
      fs::create_directories(place.parent_path());
      std::ofstream(place) << "the user's words";
      break;
    case Planted::Directory: fs::create_directories(place); break;
    case Planted::LinkToFile:
      fs::create_directories(place.parent_path());
      fs::create_symlink(elsewhere, place);
      break;
  }

  std::vector<std::string> args = {"--data", data.string(), "--headless"};
  for (const std::string& arg : c.args) args.push_back(replaced(arg, out.string()));
  const testing::ProgramRun run = testing::runProgram(args, dir);

  EXPECT_EQ(run.status, c.status) << run.err;
  if (*c.line) {
    EXPECT_EQ(testing::linesOf(run.err), std::vector<std::string>{replaced(c.line, place.string())});
  }
  EXPECT_EQ(testing::fileText(elsewhere), "the user's words");
  if (c.planted == Planted::File) {
    // Kept when refused; replaced by a whole video when forced.
    EXPECT_EQ(testing::fileText(place) == "the user's words", c.status != 0);
  }
  if (c.planted == Planted::Directory) {
    EXPECT_TRUE(fs::is_directory(place));
  }
  // Nothing half made beside it: no hidden work directory of a recording.
  for (const auto& entry : fs::recursive_directory_iterator(out))
    EXPECT_EQ(entry.path().filename().string().find(".recording-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserFiles,
    ::testing::Values(OverwriteCase{"RecordOntoAFile",
                                    {"--record", "@/show.mkv"},
                                    "show.mkv",
                                    Planted::File,
                                    1,
                                    "vantrel: cannot record: @: the file exists (--force replaces it)"},
                      OverwriteCase{"RecordOntoALink",
                                    {"--record", "@/show.mkv"},
                                    "show.mkv",
                                    Planted::LinkToFile,
                                    1,
                                    "vantrel: cannot record: @: the file exists (--force replaces it)"},
                      OverwriteCase{"RecordOntoADirectory",
                                    {"--record", "@/show.mkv"},
                                    "show.mkv",
                                    Planted::Directory,
                                    1,
                                    "vantrel: cannot record: @: is a directory"},
                      OverwriteCase{"ForcedOntoADirectory",
                                    {"--record", "@/show.mkv", "--force"},
                                    "show.mkv",
                                    Planted::Directory,
                                    1,
                                    "vantrel: cannot record: @: is a directory"},
                      OverwriteCase{
                          "ForcedOntoAFile", {"--record", "@/show.mkv", "--force"}, "show.mkv", Planted::File, 0, ""},
                      OverwriteCase{"DumpOntoAFile",
                                    {"--dump", "@", "--frames", "0"},
                                    "frame-000000.png",
                                    Planted::File,
                                    1,
                                    "vantrel: cannot write frame dump: @: File exists"},
                      OverwriteCase{"DumpThroughALink",
                                    {"--dump", "@", "--frames", "0"},
                                    "frame-000000.raw",
                                    Planted::LinkToFile,
                                    1,
                                    "vantrel: cannot write frame dump: @: File exists"}),
    ::testing::PrintToStringParamName());

TEST(UserFiles, RecordingIntoNoPlaceNamesTheDirectoryAndItsReason) {
  const fs::path dir = scratch();
  const testing::ProgramRun run =
      testing::runProgram({"--headless", "--record", (dir / "missing" / "show.mkv").string()}, dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(testing::linesOf(run.err),
            std::vector<std::string>{"vantrel: cannot record: " + (dir / "missing").string() +
                                     ": No such file or directory"});
}

}  // namespace
}  // namespace vantrel
