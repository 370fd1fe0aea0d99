// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What --help prints, and the tables it shares with the manual page: the
// options (option_table.h), the keys and the six sound outputs.
#include <span>
#include <string>
#include <vector>

#include "program/option_table.h"

namespace vantrel {

struct KeyHelp {
  const char* keys;    // "Alt+Enter, F11"
  const char* action;  // "toggle desktop fullscreen"
};
std::span<const KeyHelp> keyTable();
// The keys as --help lists them, a line each, for the window's key list.
std::vector<std::string> keyHelpLines();

// The sound outputs of the default data set, by menu key 1 to 6.
struct OutputHelp {
  char key;
  std::string name;
};
std::span<const OutputHelp> outputTable();

// The option as written on a command line: "--scale N"; with
// ShortNameFirst its short name first when it has one ("-h, --help").
enum class SynopsisNames { LongOnly, ShortNameFirst };
std::string optionSynopsis(const OptionSpec& option, SynopsisNames names);

std::string usageLine();
std::string helpText();

}  // namespace vantrel
