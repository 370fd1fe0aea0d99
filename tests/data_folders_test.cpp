// SPDX-License-Identifier: GPL-2.0-or-later
// Where the data files are looked for, and which folder is taken.
#include "program/data_folders.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host/program_end.h"
#include "support/program_runs.h"

namespace vantrel {
namespace {

using Paths = std::vector<std::filesystem::path>;

struct CandidateCase {
  std::string dataOption;
  std::string programFolder;
  // A pointer, so that an unset variable (null) can be told from an empty one; both give the
  // standard system folders.
  const char* xdgDataDirs;
  Paths expected;
};

TEST(DataFolders, Candidates) {
  // The order is the program's folder, then share/vantrel beside it, then vantrel under each
  // system entry. A repeat keeps its first place. For /usr/bin the sibling folder is
  // /usr/share/vantrel, so it stands second, ahead of /usr/local/share/vantrel, and is not listed
  // again at the end.
  const CandidateCase cases[] = {
      {"given", "/opt/v/bin", "/a", {"given"}},  // --data alone
      {"",
       "/opt/v/bin",
       nullptr,
       {"/opt/v/bin", "/opt/v/share/vantrel", "/usr/local/share/vantrel", "/usr/share/vantrel"}},
      {"", "/opt/v/bin", "", {"/opt/v/bin", "/opt/v/share/vantrel", "/usr/local/share/vantrel", "/usr/share/vantrel"}},
      // relative entries ignored, repeats and empty entries dropped
      {"", "/opt/v/bin", "/a:/b/:rel/x::/a", {"/opt/v/bin", "/opt/v/share/vantrel", "/a/vantrel", "/b/vantrel"}},
      // an installed program: its share folder is also the system's
      {"", "/usr/bin", nullptr, {"/usr/bin", "/usr/share/vantrel", "/usr/local/share/vantrel"}},
  };
  for (const CandidateCase& c : cases)
    EXPECT_EQ(dataFolderCandidates(c.dataOption, c.programFolder, c.xdgDataDirs), c.expected)
        << c.programFolder << " " << (c.xdgDataDirs ? c.xdgDataDirs : "(unset)");
}

TEST(DataFolders, TakesTheFirstFolderHoldingAnyDataFile) {
  const auto dir = testing::freshDir("data_folders", "choose");
  const Paths folders = {dir / "empty", dir / "one", dir / "all", dir / "absent"};
  std::filesystem::create_directories(folders[0]);
  std::filesystem::create_directories(folders[1]);
  std::filesystem::create_directories(folders[2]);
  // Only the numbers 000 to 009 count as data files, so this folder must be passed over as if it
  // were empty.
  std::ofstream(folders[0] / "Vantrel.010") << "not the show's";
  std::ofstream(folders[1] / "vantrel.003") << "x";  // any case
  for (int n = 0; n <= 9; ++n) std::ofstream(folders[2] / ("Vantrel.00" + std::to_string(n))) << "x";

  const DataFiles one = chooseDataFolder(folders);
  EXPECT_EQ(one.directory(), folders[1]);
  // The search stops at the folder it takes, so the later ones are not listed as searched.
  EXPECT_EQ(one.searched(), Paths(folders.begin(), folders.begin() + 2));

  // A folder that does not exist is skipped and does not end the search.
  const DataFiles all = chooseDataFolder({folders[0], folders[3], folders[2]});
  EXPECT_EQ(all.directory(), folders[2]);

  const DataFiles none = chooseDataFolder({folders[3], folders[0]});
  // When no folder holds a data file, the first candidate is taken, even though it does not exist
  // here. The failure then comes later, when a file is loaded.
  EXPECT_EQ(none.directory(), folders[3]);
  EXPECT_EQ(none.searched(), (Paths{folders[3], folders[0]}));
}

TEST(DataFolders, MissingPictureNamesEveryFolderSearched) {
  // The second argument is the list of folders searched. The report prints that list, not just the
  // directory in use.
  const DataFiles files("/no/such", {"/first", "/no/such"});
  std::vector<uint8_t> frame(65536);
  try {
    loadPicture(files, "Vantrel.004", frame.data());
    FAIL() << "no error";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.report, "Vantrel.004: File not found (searched /first, /no/such)");
  }
}

}  // namespace
}  // namespace vantrel
