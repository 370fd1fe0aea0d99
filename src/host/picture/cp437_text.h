// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Typed text as the DOS key buffer holds it: code page 437.
#include <string>
#include <string_view>

namespace vantrel {

// Decodes UTF-8 and keeps the characters code page 437 has, one byte each;
// printable ASCII passes through, everything else is dropped.
std::string cp437FromUtf8(std::string_view utf8);

}  // namespace vantrel
