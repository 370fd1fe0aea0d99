// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/keyboard.h"

namespace vantrel {

namespace {
constexpr uint8_t kBreakBit = 0x80;
}

void Keyboard::scanCode(uint8_t code) {
  if (pressUnread_ && (code & kBreakBit)) {
    // Only the first held release starts the count; a later one replaces the code without
    // lengthening the wait.
    if (!heldBreak_) retracesHeld_ = 0;
    heldBreak_ = code;
    return;
  }
  lastScanCode_ = code;
  pressUnread_ = !(code & kBreakBit);
  // A newer press drops the held release, which would otherwise be delivered after it and look
  // like its own.
  heldBreak_.reset();
}

void Keyboard::retraceBegun() {
  constexpr int kMostRetracesHeld = 2;
  if (heldBreak_ && ++retracesHeld_ >= kMostRetracesHeld) {
    lastScanCode_ = *heldBreak_;
    pressUnread_ = false;
    heldBreak_.reset();
  }
}

uint8_t Keyboard::readPort() {
  const uint8_t read = lastScanCode_;
  pressUnread_ = false;
  // The release takes the press's place only now, so this read returns the press and the next one
  // the release.
  if (heldBreak_) {
    lastScanCode_ = *heldBreak_;
    heldBreak_.reset();
  }
  return read;
}

void Keyboard::pushKey(std::string key) {
  if (buffer_.size() < kBufferKeys) buffer_.push_back(std::move(key));
}

std::string Keyboard::readKey() {
  if (buffer_.empty()) return {};
  std::string key = std::move(buffer_.front());
  buffer_.pop_front();
  ++keysTaken_;
  return key;
}

}  // namespace vantrel
