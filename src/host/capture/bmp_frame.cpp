// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/capture/bmp_frame.h"

#include <algorithm>
#include <array>

namespace vantrel {
namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kMostIndexedColours = 16;

// Writes the low byte first whatever the machine's own byte order, as the bitmap format requires.
void put16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}
void put32(uint8_t* at, uint32_t value) {
  put16(at, value);
  put16(at + 2, value >> 16);
}

// The picture's colours when there are at most 16 of them.
bool fewColours(const RgbFrame& picture, std::vector<uint32_t>& palette) {
  palette.clear();
  for (const uint32_t pixel : picture.pixels) {
    if (std::find(palette.begin(), palette.end(), pixel) != palette.end()) continue;
    // Sixteen different colours still pass; the seventeenth ends the search, and the picture goes
    // out in 24 bits.
    if (palette.size() == kMostIndexedColours) return false;
    palette.push_back(pixel);
  }
  return true;
}

}  // namespace

void packBmp(const RgbFrame& picture, BmpColours colours, std::vector<uint8_t>& out) {
  // Each thread reuses its own list. It is cleared here as well because fewColours does not run
  // when True is asked for.
  thread_local std::vector<uint32_t> palette;
  palette.clear();
  const bool indexed = colours == BmpColours::Sixteen && fewColours(picture, palette);
  const auto width = static_cast<size_t>(picture.width), height = static_cast<size_t>(picture.height);
  const size_t bitsPerPixel = indexed ? 4 : 24;
  // Bitmap rows are padded to a multiple of 4 bytes: 720 pixels at 4 bits take 360 bytes, and 3
  // pixels at 24 bits take 12 rather than 9.
  const size_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  const size_t paletteBytes = indexed ? kMostIndexedColours * 4 : 0;
  const size_t pixelsAt = kFileHeaderBytes + kInfoHeaderBytes + paletteBytes;
  // The zero fill matters: header fields not set below, row padding and unused palette entries
  // stay 0, and the 4-bit pixels are ORed into empty bytes.
  out.assign(pixelsAt + rowBytes * height, 0);

  uint8_t* header = out.data();
  header[0] = 'B';
  header[1] = 'M';
  put32(header + 2, static_cast<uint32_t>(out.size()));
  put32(header + 10, static_cast<uint32_t>(pixelsAt));
  uint8_t* info = header + kFileHeaderBytes;
  put32(info, kInfoHeaderBytes);
  put32(info + 4, static_cast<uint32_t>(width));
  put32(info + 8, static_cast<uint32_t>(height));  // positive: bottom row first
  put16(info + 12, 1);
  put16(info + 14, static_cast<uint32_t>(bitsPerPixel));
  put32(info + 20, static_cast<uint32_t>(rowBytes * height));
  // The count is 16 even when fewer colours were found, matching the 64 palette bytes reserved
  // before the pixels.
  if (indexed) put32(info + 32, kMostIndexedColours);

  uint8_t* entries = info + kInfoHeaderBytes;
  for (size_t i = 0; i < palette.size(); ++i) {
    entries[4 * i] = static_cast<uint8_t>(palette[i]);
    entries[4 * i + 1] = static_cast<uint8_t>(palette[i] >> 8);
    entries[4 * i + 2] = static_cast<uint8_t>(palette[i] >> 16);
  }

  for (size_t y = 0; y < height; ++y) {
    // File row 0 takes the picture's last row, as the positive height promises.
    const uint32_t* in = picture.pixels.data() + (height - 1 - y) * width;
    uint8_t* row = out.data() + pixelsAt + y * rowBytes;
    if (indexed) {
      for (size_t x = 0; x < width; ++x) {
        // The search cannot miss, since fewColours put every colour of this picture in the
        // palette, and the index is at most 15, so it fits half a byte.
        const auto index = static_cast<uint8_t>(std::find(palette.begin(), palette.end(), in[x]) - palette.begin());
        // The left pixel of a pair takes the high half: indices 3 and 10 make 0x3A.
        row[x / 2] |= x % 2 == 0 ? static_cast<uint8_t>(index << 4) : index;
      }
    } else {
      for (size_t x = 0; x < width; ++x) {
        row[3 * x] = static_cast<uint8_t>(in[x]);
        row[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(in[x] >> 16);
      }
    }
  }
}

}  // namespace vantrel
