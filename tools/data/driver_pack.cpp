// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/driver_pack.h"

#include <algorithm>

#include "sound/driver_image.h"

namespace vantrel::data {

// Encodes the standard driver images one by one into a zero-filled block of fixed size.
std::vector<uint8_t> buildDriverPack() {
  std::vector<uint8_t> pack(kDriverPackSize, 0);
  const auto& images = standardDriverImages();
  for (size_t key = 0; key < images.size(); ++key) {
    const std::vector<uint8_t> image = encodeDriverImage(images[key]);
    // The copy overwrites existing bytes and never grows the pack, so offset plus image length
    // must stay within kDriverPackSize.
    std::copy(image.begin(), image.end(), pack.begin() + kDriverOffsetForKey[key]);
  }
  return pack;
}

}  // namespace vantrel::data
