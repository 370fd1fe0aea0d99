// SPDX-License-Identifier: GPL-2.0-or-later
// A driver pack of any bytes: every menu offset decodes to an image within
// its documented ranges, or to an error.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "sound/driver_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantrel;
  const std::span<const uint8_t> pack(data, size);
  for (uint32_t offset : kDriverOffsetForKey) {
    // A short pack meets some offsets past its end, as a short read would.
    const auto image = decodeDriverImage(offset <= size ? pack.subspan(offset) : std::span<const uint8_t>());
    if (image.error != DriverImageError::None) continue;
    const DriverImage& i = image.image;
    if (i.sampleRate < 8000 || i.sampleRate > 48000 || (i.channels != 1 && i.channels != 2) || i.separation > 100 ||
        i.name.size() > 64)
      std::abort();
  }
  return 0;
}
