// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The command line: the port's own options (words that begin with "--",
// and "-h"; see option_table.h) and the show's own command line, made of
// all other words.
#include <string>
#include <vector>

#include "program/options.h"

namespace vantrel {

// Throws CommandLineError for an unknown option or a bad value.
Options parseCommandLine(const std::vector<std::string>& args);

// The show's own test: drop leading blanks, cut at the first CR or NUL,
// upper-case a..z, then look for "SLOW" anywhere.
bool commandLineAsksSlow(const std::string& dosTail);

}  // namespace vantrel
