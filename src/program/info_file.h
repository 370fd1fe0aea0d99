// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// --info: the info file the closing text asks the viewer to read, shown on
// the terminal.
#include <filesystem>
#include <vector>

namespace vantrel {

inline constexpr const char* kInfoFile = "Vantrel.nfo";

// The info file in the first of `folders` that has one (the data folders:
// it is installed beside the data set). Throws ProgramEnd (status 1, one
// line naming the folders) when none has.
std::filesystem::path findInfoFile(const std::vector<std::filesystem::path>& folders);

// Writes `file` to standard output, through the pager ($PAGER, else less)
// when standard output is a terminal and the pager can be started. Throws
// ProgramEnd (status 1, one line) when the file cannot be read.
void showInfoFile(const std::filesystem::path& file);

}  // namespace vantrel
