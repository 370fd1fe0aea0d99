// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The VGA DAC as its ports show it: 256 entries of three 6-bit components,
// a write index (0x3C8), a read index (0x3C7) and the data port (0x3C9),
// which moves the index on after every third component, 255 wrapping to 0.
#include <array>
#include <cstdint>
#include <span>

#include "host/frame.h"

namespace vantrel {

class Dac {
 public:
  using Entry = DacEntry;

  void setWriteIndex(uint8_t index);  // port 0x3C8
  void setReadIndex(uint8_t index);   // port 0x3C7
  // Port 0x3C9 out; keeps the low 6 bits. Inline: the show writes the
  // whole table, a byte at a time, at nearly every retrace.
  void writeData(uint8_t value) {
    entries_[writeIndex_][writeComponent_] = value & 63;
    if (++writeComponent_ == 3) {
      writeComponent_ = 0;
      ++writeIndex_;  // uint8_t: 255 wraps to 0
    }
  }
  // The same out for each value in turn; a whole table from entry 0 (768
  // values) is one copy.
  void writeData(std::span<const uint8_t> values);
  uint8_t readData() {  // port 0x3C9 in
    const uint8_t value = entries_[readIndex_][readComponent_];
    if (++readComponent_ == 3) {
      readComponent_ = 0;
      ++readIndex_;
    }
    return value;
  }

  const std::array<Entry, 256>& entries() const { return entries_; }
  void setEntry(uint8_t index, Entry rgb);  // for mode sets; masks to 6 bits

 private:
  std::array<Entry, 256> entries_{};
  uint8_t writeIndex_ = 0, readIndex_ = 0;
  uint8_t writeComponent_ = 0, readComponent_ = 0;
};

}  // namespace vantrel
