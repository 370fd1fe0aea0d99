// SPDX-License-Identifier: GPL-2.0-or-later
// The README's tables of options and keys say what the program's own
// tables hold (those behind --help and the manual page): every option and
// every key is in them, and nothing else is.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program/help_text.h"
#include "program/option_table.h"
#include "support/program_runs.h"

namespace vantrel {
namespace {

const std::string& readme() {
  static const std::string text = testing::fileText(std::filesystem::path(VANTREL_SOURCE_DIR) / "README.md");
  return text;
}

// The first cell of every row of the markdown table whose header row is
// `header`, backticks removed.
std::vector<std::string> firstColumn(const std::string& header) {
  std::istringstream in(readme());
  std::string line;
  while (std::getline(in, line) && line != header) {
  }
  std::vector<std::string> cells;
  std::getline(in, line);  // |---|---|
  while (std::getline(in, line) && line.starts_with("| ")) {
    std::string cell = line.substr(2, line.find(" |", 2) - 2);
    std::erase(cell, '`');
    cells.push_back(cell);
  }
  return cells;
}

TEST(ReadmeTables, TheOptionsAreTheOptionTables) {
  // Each word of a cell that starts with a dash names an option
  // ("--dump DIR --frames A-B", "--help, -h, --version").
  std::set<std::string> inReadme;
  for (const std::string& cell : firstColumn("| option | what it does |")) {
    std::istringstream words(cell);
    for (std::string word; words >> word;) {
      if (word.ends_with(',')) word.pop_back();
      if (word.starts_with('-')) inReadme.insert(word);
    }
  }
  std::set<std::string> inTable;
  for (const OptionSpec& option : optionTable()) {
    inTable.insert(option.name);
    if (option.shortName) inTable.insert(option.shortName);
  }
  EXPECT_EQ(inReadme, inTable);
}

TEST(ReadmeTables, TheKeysAreTheKeyTables) {
  const std::vector<std::string> cells = firstColumn("| key | what it does |");
  std::vector<std::string> keys;
  for (const KeyHelp& key : keyTable()) keys.emplace_back(key.keys);
  EXPECT_EQ(std::multiset<std::string>(cells.begin(), cells.end()),
            std::multiset<std::string>(keys.begin(), keys.end()));
}

}  // namespace
}  // namespace vantrel
