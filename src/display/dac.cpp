#include "display/dac.h"

namespace vantrel {

// As on the emulated cards the port follows: setting one index also moves
// the other next to it, and resets the component counter.
void Dac::setWriteIndex(uint8_t index) {
  writeIndex_ = index;
  readIndex_ = static_cast<uint8_t>(index - 1);
  writeComponent_ = readComponent_ = 0;
}

void Dac::setReadIndex(uint8_t index) {
  readIndex_ = index;
  writeIndex_ = static_cast<uint8_t>(index + 1);
  writeComponent_ = readComponent_ = 0;
}

void Dac::writeData(uint8_t value) {
  entries_[writeIndex_][writeComponent_] = value & 63;
  if (++writeComponent_ == 3) {
    writeComponent_ = 0;
    ++writeIndex_;  // uint8_t: 255 wraps to 0
  }
}

uint8_t Dac::readData() {
  uint8_t value = entries_[readIndex_][readComponent_];
  if (++readComponent_ == 3) {
    readComponent_ = 0;
    ++readIndex_;
  }
  return value;
}

void Dac::setEntry(uint8_t index, Entry rgb) {
  for (auto& c : rgb) c &= 63;
  entries_[index] = rgb;
}

}  // namespace vantrel
