// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The mask (x * r) AND 320 of scenes 4 and 5: bits 6 and 8 of the product,
// so always 0, 64, 256 or 320.
#include <cstdint>

namespace vantrel {

// Only bits 6 and 8 are kept, so 16-bit lanes hold the product exactly
// enough and the loops vectorise twice as wide.
inline uint16_t productMask(int x, int r) { return static_cast<uint16_t>(static_cast<uint16_t>(x * r) & 320); }

// The value for mask m out of the four given for 0, 64, 256 and 320,
// picked with bit masks so that the pixel loops stay free of branches.
inline uint16_t pickByMask(uint16_t m, int at0, int at64, int at256, int at320) {
  const auto pick64 = static_cast<uint16_t>(-((m >> 6) & 1));
  const auto pick256 = static_cast<uint16_t>(-((m >> 8) & 1));
  const auto low = static_cast<uint16_t>((at0 & ~pick64) | (at64 & pick64));
  const auto high = static_cast<uint16_t>((at256 & ~pick64) | (at320 & pick64));
  return static_cast<uint16_t>((low & ~pick256) | (high & pick256));
}

// table[m + i]: the four candidates are contiguous reads, which vectorise
// where a read at a computed index would not.
inline uint16_t atProductMask(const int16_t* table, uint16_t m, int i) {
  return pickByMask(m, table[i], table[i + 64], table[i + 256], table[i + 320]);
}

}  // namespace vantrel
