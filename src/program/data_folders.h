// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the program looks for the show's data files: the folder --data
// names, or else beside the program, in ../share/vantrel beside it (an
// installed program), then vantrel/ under each folder of $XDG_DATA_DIRS.
#include <filesystem>
#include <string>
#include <vector>

#include "display/data_files.h"

namespace vantrel {

// The folders to search, in order. `xdgDataDirs` is the variable's value,
// or nullptr when it is not set.
std::vector<std::filesystem::path> dataFolderCandidates(const std::string& dataOption,
                                                        const std::filesystem::path& programFolder,
                                                        const char* xdgDataDirs);

// A --data folder that is not there is named as such (ProgramEnd, status
// 1), before any data file is looked for in it. Nothing for "".
void refuseMissingDataFolder(const std::string& dataOption);

// The first candidate that holds any of the ten files, with the folders
// searched up to it; when none does, the first candidate, all searched.
DataFiles chooseDataFolder(const std::vector<std::filesystem::path>& candidates);

}  // namespace vantrel
