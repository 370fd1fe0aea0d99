// SPDX-License-Identifier: GPL-2.0-or-later
// Names in the program's messages: control characters written out, every
// message one line, a long value quoted in part, a missing --data folder
// named as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/os/printable_name.h"
#include "support/program_runs.h"
#include "support/test_scratch.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

TEST(PrintedNames, ControlCharactersAreWrittenOut) {
  struct Case {
    std::string name, printed;
  };
  const Case cases[] = {
      {"show.mkv", "show.mkv"},
      {"two\nlines", "two\\nlines"},
      {"tab\there\rreturn", "tab\\there\\rreturn"},
      {"\x1B[31mred", "\\e[31mred"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"bell\x07 del\x7F", "bell\\x07 del\\x7F"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},  // UTF-8 stays as it is
  };
  for (const Case& c : cases) EXPECT_EQ(printableName(c.name), c.printed);
}

TEST(PrintedNames, ALongValueIsQuotedInPartWithItsLength) {
  struct Case {
    std::string value, quoted;
  };
  const Case cases[] = {
      {"", "''"},
      {"2:75", "'2:75'"},
      {std::string(60, 'x'), "'" + std::string(60, 'x') + "'"},
      {std::string(61, 'x'), "'" + std::string(60, 'x') + "'... (61 bytes)"},
      {std::string(100'000, 'x'), "'" + std::string(60, 'x') + "'... (100000 bytes)"},
      // A character across the cut is left out whole.
      {std::string(59, 'x') + "\xC3\xA9" + "yy", "'" + std::string(59, 'x') + "'... (63 bytes)"},
      {"\n" + std::string(70, 'x'), "'\\n" + std::string(59, 'x') + "'... (71 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(quotedValue(c.value), c.quoted) << c.value.size();
}

// The program as a user runs it: each message one line, its names printable.
TEST(PrintedNames, EveryMessageWithANameIsOneLine) {
  const fs::path dir = testing::freshDirForThisTest("printed_names");
  const fs::path file = dir / "a file";
  std::ofstream(file) << "not a folder";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string line;
  };
  const std::string newline = (dir / "no\nsuch").string(), escape = "\x1B[31mred.avi";
  const Case cases[] = {
      {{"--headless", "--data", newline}, 1, "vantrel: --data " + printableName(newline) + ": no such folder"},
      {{"--headless", "--data", file.string()}, 1, "vantrel: --data " + file.string() + ": is not a folder"},
      {{"--record", escape},
       2,
       "vantrel: bad value for --record: '\\e[31mred.avi' (a name ending in .mkv, .mp4 or .mov)"},
      {{"--headless", "--start", std::string(5'000, '9')},
       2,
       "vantrel: bad value for --start: '" + std::string(60, '9') +
           "'... (5000 bytes) (want SCENE (3), SCENE.PHASE (3.5) or a song time M:SS[.s] (2:15.5))"},
      {{"--headless", "--start", "\x1B]0;title\x07"},
       2,
       "vantrel: bad value for --start: '\\e]0;title\\x07' (want SCENE (3), SCENE.PHASE (3.5) or a song time "
       "M:SS[.s] (2:15.5))"},
  };
  for (const Case& c : cases) {
    const testing::ProgramRun run = testing::runProgram(c.args, dir);
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::vector<std::string> lines = testing::linesOf(run.err);
    ASSERT_FALSE(lines.empty()) << c.line;
    EXPECT_EQ(lines.front(), c.line);
    // A refused command line adds the usage, and nothing else does.
    if (c.status != 2) {
      EXPECT_EQ(lines.size(), 1u) << run.err;
    }
  }
}

}  // namespace
}  // namespace vantrel
