#pragma once
// The VGA DAC as its ports show it: 256 entries of three 6-bit components,
// a write index (0x3C8), a read index (0x3C7) and the data port (0x3C9),
// which moves the index on after every third component, 255 wrapping to 0.
#include <array>
#include <cstdint>

#include "host/frame.h"

namespace vantrel {

class Dac {
 public:
  using Entry = DacEntry;

  void setWriteIndex(uint8_t index);  // port 0x3C8
  void setReadIndex(uint8_t index);   // port 0x3C7
  void writeData(uint8_t value);      // port 0x3C9 out; keeps the low 6 bits
  uint8_t readData();                 // port 0x3C9 in

  const std::array<Entry, 256>& entries() const { return entries_; }
  void setEntry(uint8_t index, Entry rgb);  // for mode sets; masks to 6 bits

 private:
  std::array<Entry, 256> entries_{};
  uint8_t writeIndex_ = 0, readIndex_ = 0;
  uint8_t writeComponent_ = 0, readComponent_ = 0;
};

}  // namespace vantrel
