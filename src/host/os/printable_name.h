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

}  // namespace vantrel
