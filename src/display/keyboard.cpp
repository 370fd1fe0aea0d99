#include "display/keyboard.h"

namespace vantrel {

void Keyboard::pushKey(std::string key) {
  if (buffer_.size() < kBufferKeys) buffer_.push_back(std::move(key));
}

std::string Keyboard::readKey() {
  if (buffer_.empty()) return {};
  std::string key = std::move(buffer_.front());
  buffer_.pop_front();
  return key;
}

}  // namespace vantrel
