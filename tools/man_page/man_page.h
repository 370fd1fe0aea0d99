// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The manual page vantrel(6) in roff (man macros), made from the tables
// behind --help, so the two never disagree.
#include <string>

namespace vantrel {

std::string manPage(const std::string& version);

}  // namespace vantrel
