// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/picture.h"

#include <algorithm>

namespace vantrel::data {

std::vector<uint8_t> memoryImage(const Picture& picture) {
  constexpr uint16_t kSegment = 0xA000;  // where a picture is loaded to on the original machine
  std::vector<uint8_t> file(7 + picture.pixels.size());
  file[0] = 0xFD;
  file[1] = kSegment & 0xFF;
  file[2] = kSegment >> 8;
  file[5] = kPictureBytes & 0xFF;
  file[6] = kPictureBytes >> 8;
  std::copy(picture.pixels.begin(), picture.pixels.end(), file.begin() + 7);
  return file;
}

}  // namespace vantrel::data
