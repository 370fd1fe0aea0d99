// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The port's own options, one entry each. The parser, --help and the
// manual page are all made from this table, so an option is added here
// and nowhere else (besides its field in Options).
#include <span>
#include <string>

#include "program/options.h"

namespace vantrel {

struct OptionSpec {
  const char* name;       // "--scale"
  const char* shortName;  // "-h", or nullptr
  const char* valueName;  // "N" for an option that takes a value, nullptr for a switch
  const char* summary;    // one line of --help
  const char* details;    // more sentences for the manual page, or ""
  // Sets the option in `options`; throws CommandLineError for a bad value.
  void (*apply)(Options& options, const std::string& value);
};

std::span<const OptionSpec> optionTable();

// The entry named `word` (long or short name), or nullptr.
const OptionSpec* findOption(const std::string& word);

}  // namespace vantrel
