// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The keyboard as the show sees it: the last byte the controller sent
// (port 0x60) and the BIOS key buffer of 15 keys.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "host/key_sink.h"

namespace vantrel {

inline constexpr uint8_t kEscMake = 0x01;
inline constexpr uint8_t kEscBreak = 0x81;

class Keyboard : public KeySink {
 public:
  static constexpr size_t kBufferKeys = 15;

  // A make or break code as the controller sends it. A release that comes
  // before the show has read the last press waits for that read, for two
  // retraces at most: a quick tap whose press and release both come
  // between two reads counts once where the show reads the port, and is
  // gone, as a held key let go would be, where it does not. A newer press
  // replaces an unread one, as on the controller.
  void scanCode(uint8_t code) override;
  // Port 0x60 as the show reads it: the last byte, a held release after it.
  uint8_t readPort();
  // A retrace has begun (the show waited for it).
  void retraceBegun();

  // A key for the buffer: one character, or NUL plus scan code for an
  // extended key. A full buffer drops the key, as the BIOS does.
  void pushKey(std::string key) override;
  void pushExtended(uint8_t scan) { pushKey(std::string{'\0', static_cast<char>(scan)}); }

  // The next key, or "" at once when the buffer is empty.
  std::string readKey();
  // Keys the show has taken from the buffer so far.
  int64_t keysTaken() const { return keysTaken_; }

 private:
  uint8_t lastScanCode_ = 0;
  bool pressUnread_ = false;          // lastScanCode_ is a make code not read yet
  std::optional<uint8_t> heldBreak_;  // a release after it, for after the read
  int retracesHeld_ = 0;
  std::deque<std::string> buffer_;
  int64_t keysTaken_ = 0;
};

}  // namespace vantrel
