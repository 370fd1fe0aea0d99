// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/os/printable_name.h"

#include <cstdio>

namespace vantrel {

std::string printableName(std::string_view name) {
  std::string text;
  text.reserve(name.size());
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      text += c;
      continue;
    }
    switch (c) {
      case '\n': text += "\\n"; break;
      case '\r': text += "\\r"; break;
      case '\t': text += "\\t"; break;
      case '\x1B': text += "\\e"; break;
      default: {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", byte);
        text += escape;
      }
    }
  }
  return text;
}

}  // namespace vantrel
