// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What --help prints, and the tables it shares with the manual page: the
// options (option_table.h), the keys and the six sound outputs.
#include <span>
#include <string>
#include <vector>

#include "host/port_keys.h"
#include "program/option_table.h"

namespace vantrel {

enum class KeyHelpHosts : uint8_t { Both, WindowOnly };

struct KeyHelp {
  const char* keys;    // "Alt+Enter, F11"
  const char* action;  // "toggle desktop fullscreen"
  KeyHelpHosts hosts = KeyHelpHosts::Both;
};
// The window's keys, as --help and the manual list them.
std::span<const KeyHelp> keyTable();
// The keys of a host as --help lists them, a line each, for its key list
// (F1): the window's are all of keyTable(), the page's those it shares.
std::vector<std::string> keyHelpLines(KeyHost host);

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
