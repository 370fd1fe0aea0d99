// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/os/printable_name.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace vantrel {

// Makes text fit for a one-line message by escaping control bytes, with quotedValue cutting first
// and escaping after, so its limit counts the value's own bytes and not the escapes.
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

std::string quotedValue(std::string_view value) {
  constexpr size_t kMostQuoted = 60;
  // Stepping back over UTF-8 continuation bytes finds a character's start: if a three-byte
  // character begins at byte 59, the cut moves from 60 to 59 and drops it whole.
  size_t cut = std::min(value.size(), kMostQuoted);
  while (cut < value.size() && cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  std::string text(1, '\'');
  text.append(printableName(value.substr(0, cut)));
  text.push_back('\'');
  if (cut < value.size()) text.append("... (").append(std::to_string(value.size())).append(" bytes)");
  return text;
}

}  // namespace vantrel
