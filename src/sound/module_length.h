// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How long a module plays before it would loop, as libxmp works it out
// from its orders, tempo and speed; nullopt when the file is no module.
#include <cstdint>
#include <optional>
#include <string>

#include "display/data_files.h"

namespace vantrel {

std::optional<int64_t> moduleLengthNs(const DataFiles& files, const std::string& name);

}  // namespace vantrel
