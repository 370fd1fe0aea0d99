// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A short digest of what a retrace shows, the same wherever the show runs
// (natively or in a browser), so runs can be compared frame by frame
// without keeping the frames.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/frame.h"
#include "host/picture/rgb_frame.h"

namespace vantrel {

// A 64-bit multiply-xor hash over whole words, folded to 32 bits. One frame
// is 8,000 words, so hashing the whole show costs about as much as playing
// it; a single changed word always changes the 64-bit state, and 32 bits
// leave a changed frame one chance in four billion of passing unnoticed.
inline uint32_t wordHash(const void* bytes, size_t size) {
  uint64_t h = 0xcbf29ce484222325ULL;
  const auto* p = static_cast<const uint8_t*>(bytes);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ word) * 0x100000001b3ULL;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
  return static_cast<uint32_t>(h ^ h >> 32);
}

// Graphics: the hash of the 64,000 shown bytes. Text: of the rendered
// screen (`textScratch` keeps its pixels between calls).
uint32_t pictureHash(const Frame& picture, int64_t retrace, RgbFrame& textScratch);
// The hash of the 256 DAC entries, 768 bytes.
uint32_t dacHash(const Frame& picture);

}  // namespace vantrel
