// SPDX-License-Identifier: GPL-2.0-or-later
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

void Dac::writeData(std::span<const uint8_t> values) {
  if (values.size() == 3 * entries_.size() && writeIndex_ == 0 && writeComponent_ == 0) {
    // 768 writes bring the index round to entry 0 again.
    for (size_t i = 0; i < entries_.size(); ++i)
      for (size_t c = 0; c < 3; ++c) entries_[i][c] = values[3 * i + c] & 63;
    return;
  }
  for (const uint8_t value : values) writeData(value);
}

void Dac::setEntry(uint8_t index, Entry rgb) {
  for (auto& c : rgb) c &= 63;
  entries_[index] = rgb;
}

}  // namespace vantrel
