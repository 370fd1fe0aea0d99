// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the host hands the keys it receives: the byte a keyboard
// controller sends for a press or a release, and the key a BIOS buffers.
#include <cstdint>
#include <string>

namespace vantrel {

class KeySink {
 public:
  virtual ~KeySink() = default;
  // A make or break code as the controller sends it.
  virtual void scanCode(uint8_t code) = 0;
  // One character, or NUL plus scan code for an extended key.
  virtual void pushKey(std::string key) = 0;
  void pushCharacter(char c) { pushKey(std::string(1, c)); }
};

}  // namespace vantrel
