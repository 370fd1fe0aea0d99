// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A name from the user or the file system (a path, a command-line word) as
// a message prints it: every control character written out as an escape
// (\n, \t, \e, \xNN), so that a message stays one line and no byte of a
// name can move the cursor or change the terminal's colours.
#include <string>
#include <string_view>

namespace vantrel {

std::string printableName(std::string_view name);

// A value the user gave, as a message quotes it: printable, in single
// quotes, and a long one cut to its first 60 bytes (never inside a
// character) with the length it has: 'aaaa'... (100000 bytes).
std::string quotedValue(std::string_view value);

}  // namespace vantrel
