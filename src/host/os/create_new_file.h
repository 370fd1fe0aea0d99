// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Files the program writes for the user (frame dumps, screenshots) are
// always new: made only where no file of the name exists, never through a
// symbolic link, so nothing the user has is ever replaced.
#include <cstdio>
#include <filesystem>

namespace vantrel {

// Opens `path` for binary writing as a new file, or returns null with errno
// set (EEXIST when the name is taken, also by a link).
std::FILE* createNewFile(const std::filesystem::path& path);

}  // namespace vantrel
