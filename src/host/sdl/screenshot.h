// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Screenshots: the picture as a 4:3 PNG under the next free numbered name.
#include <filesystem>
#include <optional>
#include <string>

#include "host/frame.h"

namespace vantrel {

// Writes vantrel-NNNN.png in `directory`, NNNN the first free number from
// `firstNumber` on; an existing file is never touched. Returns the path, or
// nullopt with `error` set.
std::optional<std::filesystem::path> saveScreenshot(const Frame& picture, int64_t retrace,
                                                    const std::filesystem::path& directory, int& firstNumber,
                                                    std::string& error);

}  // namespace vantrel
