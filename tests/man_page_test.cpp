// SPDX-License-Identifier: GPL-2.0-or-later
// The manual page: made from the same tables as --help, so every option,
// sound output and key is in both; and it renders without a warning.
#include "man_page/man_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program/help_text.h"
#include "program/option_table.h"
#include "support/command_output.h"
#include "support/program_runs.h"

namespace vantrel {
namespace {

const std::filesystem::path kBuiltPage = std::filesystem::path(VANTREL_DATA_DIR) / "vantrel.6";

std::string roffDashes(std::string text) {
  std::string out;
  for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

TEST(ManPage, BuiltPageIsTheGeneratedOne) { EXPECT_EQ(testing::fileText(kBuiltPage), manPage(VANTREL_VERSION)); }

TEST(ManPage, HelpAndPageNameEveryOptionOutputAndKey) {
  const std::string page = manPage("1"), help = helpText();
  for (const OptionSpec& option : optionTable()) {
    EXPECT_NE(page.find("\\fB" + roffDashes(option.name) + "\\fR"), std::string::npos) << option.name;
    EXPECT_NE(help.find("  " + optionSynopsis(option, SynopsisNames::ShortNameFirst) + " "), std::string::npos)
        << option.name;
    EXPECT_NE(usageLine().find(std::string("[").append(optionSynopsis(option, SynopsisNames::LongOnly)).append("]")),
              std::string::npos)
        << option.name;
    EXPECT_NE(page.find(roffDashes(option.summary).substr(1)), std::string::npos) << option.name;
  }
  ASSERT_EQ(outputTable().size(), 6u);
  for (const OutputHelp& output : outputTable()) {
    EXPECT_NE(page.find(".B " + std::string(1, output.key) + "\n" + output.name + "\n"), std::string::npos)
        << output.key;
    EXPECT_NE(help.find(std::string("  ") + output.key + "  " + output.name + "\n"), std::string::npos) << output.key;
  }
  for (const KeyHelp& key : keyTable()) {
    EXPECT_NE(page.find(".B " + roffDashes(key.keys) + "\n"), std::string::npos) << key.keys;
    EXPECT_NE(help.find(key.action), std::string::npos) << key.keys;
  }
  for (const char* section : {"NAME", "SYNOPSIS", "OPTIONS", "SOUND OUTPUTS", "KEYS", "FILES", "EXIT STATUS"})
    EXPECT_NE(page.find(std::string(".SH ") + section + "\n"), std::string::npos) << section;
}

// The README's key table and the info file's key section come from the
// same table: every key by the same name, the info file line for line as
// --help prints it.
TEST(ManPage, ReadmeAndInfoFileListEveryKey) {
  const std::string readme = testing::fileText(std::filesystem::path(VANTREL_SOURCE_DIR) / "README.md");
  const std::string info = testing::fileText(std::filesystem::path(VANTREL_SOURCE_DIR) / "docs/Vantrel.nfo");
  for (const KeyHelp& key : keyTable())
    EXPECT_NE(readme.find(std::string("\n| ") + key.keys + " | "), std::string::npos) << key.keys;
  for (const std::string& line : keyHelpLines(KeyHost::Window))
    EXPECT_NE(info.find("\n  " + line + "\n"), std::string::npos) << line;
}

TEST(ManPage, HelpFitsEightyColumns) {
  for (const std::string& line : testing::linesOf(helpText())) EXPECT_LE(line.size(), 80u) << line;
}

TEST(ManPage, RendersWithoutWarnings) {
  if (testing::commandOutput("command -v groff").empty()) GTEST_SKIP() << "groff is not installed";
  const std::string warnings = testing::commandOutput("groff -man -ww -z '" + kBuiltPage.string() + "' 2>&1");
  EXPECT_EQ(warnings, "");
  // Every line of the page is text or a macro groff knows; -ww would name
  // an unknown one, so check the check bites on a page with a stray request.
  const std::filesystem::path broken = testing::freshDir("man_page", "broken") / "broken.6";
  std::ofstream(broken) << manPage("1") << ".XYZZY\n";
  EXPECT_NE(testing::commandOutput("groff -man -ww -z '" + broken.string() + "' 2>&1"), "");
}

}  // namespace
}  // namespace vantrel
