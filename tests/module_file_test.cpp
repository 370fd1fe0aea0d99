// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the module file: a file larger than any module is refused before
// it is read, and of any other only the bytes the module's layout spans are
// read, so a tail after them, or the body of a file that is no module,
// never reaches memory.
#include "sound/module_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "sound/gdm_check.h"
#include "support/case_names.h"
#include "support/sound_fixtures.h"
#include "support/test_scratch.h"

namespace vantrel {
namespace {

using testing::PrintTo;

namespace fs = std::filesystem;
using Outcome = ModuleBytes::Outcome;

std::vector<uint8_t> fixtureModule() { return data::writeGdm(testing::fixtureSong(4)); }

std::vector<uint8_t> randomBytes(size_t count) {
  std::mt19937 random(25);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

struct FileCase {
  const char* name;
  std::vector<uint8_t> (*contents)();
  uint64_t sizeAfter;  // the file is then made this long (sparse: zeros unwritten); 0 leaves it
  Outcome outcome;
  std::vector<uint8_t> (*expected)();  // the bytes read
  GdmVerdict verdict;                  // of what was read
};

class ModuleFileRead : public ::testing::TestWithParam<FileCase> {};

TEST_P(ModuleFileRead, ReadsTheLayoutAndNothingElse) {
  const FileCase& c = GetParam();
  const fs::path file = testing::freshDirForThisTest("module_file") / "Vantrel.003";
  const std::vector<uint8_t> contents = c.contents();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
  if (c.sizeAfter) fs::resize_file(file, c.sizeAfter);

  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> open(std::fopen(file.c_str(), "rb"), &std::fclose);
  ASSERT_TRUE(open);
  const ModuleBytes read = readModuleFile(open.get(), 0);
  EXPECT_EQ(read.outcome, c.outcome);
  EXPECT_EQ(read.bytes, c.expected());
  if (c.outcome == Outcome::Read) {
    EXPECT_EQ(checkGdm(read.bytes), c.verdict);
  }
}

std::vector<uint8_t> none() { return {}; }
std::vector<uint8_t> truncatedModule() {
  const std::vector<uint8_t> module = fixtureModule();
  return {module.begin(), module.end() - 10};
}
std::vector<uint8_t> noModule() { return randomBytes(1 << 20); }
std::vector<uint8_t> noModulesHeader() { return randomBytes(157); }

INSTANTIATE_TEST_SUITE_P(
    Files, ModuleFileRead,
    ::testing::Values(
        FileCase{"AModuleWhole", fixtureModule, 0, Outcome::Read, fixtureModule, GdmVerdict::Sound},
        FileCase{"AModuleWithoutItsTail", fixtureModule, 40 << 20, Outcome::Read, fixtureModule, GdmVerdict::Sound},
        FileCase{"ATruncatedModuleAsItIs", truncatedModule, 0, Outcome::Read, truncatedModule, GdmVerdict::Corrupt},
        FileCase{"NoModuleNoFurtherThanAHeader", noModule, 0, Outcome::Read, noModulesHeader, GdmVerdict::NotGdm},
        FileCase{"AnEmptyFile", none, 0, Outcome::Empty, none, GdmVerdict::NotGdm},
        FileCase{"AModuleFillingTheLimit", fixtureModule, kLargestModule, Outcome::Read, fixtureModule,
                 GdmVerdict::Sound},
        FileCase{"OneByteOverTheLimitUnread", fixtureModule, kLargestModule + 1, Outcome::TooLarge, none,
                 GdmVerdict::NotGdm},
        FileCase{"FiveGigabytesUnread", fixtureModule, uint64_t{5} << 30, Outcome::TooLarge, none, GdmVerdict::NotGdm}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace vantrel
