#pragma once
// The keyboard as the show sees it: the last byte the controller sent
// (port 0x60) and the BIOS key buffer of 15 keys.
#include <cstdint>
#include <deque>
#include <string>

#include "host/key_sink.h"

namespace vantrel {

inline constexpr uint8_t kEscMake = 0x01;
inline constexpr uint8_t kEscBreak = 0x81;

class Keyboard : public KeySink {
 public:
  static constexpr size_t kBufferKeys = 15;

  // A make or break code as the controller sends it.
  void scanCode(uint8_t code) override { lastScanCode_ = code; }
  uint8_t lastScanCode() const { return lastScanCode_; }

  // A key for the buffer: one character, or NUL plus scan code for an
  // extended key. A full buffer drops the key, as the BIOS does.
  void pushKey(std::string key) override;
  void pushExtended(uint8_t scan) { pushKey(std::string{'\0', static_cast<char>(scan)}); }

  // The next key, or "" at once when the buffer is empty.
  std::string readKey();

 private:
  uint8_t lastScanCode_ = 0;
  std::deque<std::string> buffer_;
};

}  // namespace vantrel
