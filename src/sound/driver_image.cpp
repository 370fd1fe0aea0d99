// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/driver_image.h"

#include <algorithm>

namespace vantrel {

// Converts driver images to and from their packed bytes, and holds the six standard ones. The
// encoder and decoder must agree on every field position and on the low byte first order of the
// rate. Decoding checks the header before the name, so a bad field is reported even when the name
// is cut off too. The encoder limits only the name length, and the decoder rejects fields outside
// their ranges.
std::vector<uint8_t> encodeDriverImage(const DriverImage& image) {
  std::vector<uint8_t> bytes(kDriverIdentification.begin(), kDriverIdentification.end());
  // A longer name is cut to 64 characters, the most the decoder accepts.
  const size_t nameLength = std::min<size_t>(image.name.size(), 64);
  bytes.push_back(kDriverFormatVersion);
  bytes.push_back(static_cast<uint8_t>(image.kind));
  // 44100 is 0xAC44, stored as 0x44, 0xAC.
  bytes.push_back(static_cast<uint8_t>(image.sampleRate & 0xFF));
  bytes.push_back(static_cast<uint8_t>(image.sampleRate >> 8));
  bytes.push_back(image.channels);
  bytes.push_back(static_cast<uint8_t>(image.interpolation));
  bytes.push_back(image.separation);
  bytes.push_back(static_cast<uint8_t>(nameLength));
  bytes.insert(bytes.end(), image.name.begin(), image.name.begin() + static_cast<long>(nameLength));
  return bytes;
}

// On any error the returned image keeps its default values, so callers must look at error first.
DecodedDriverImage decodeDriverImage(std::span<const uint8_t> bytes) {
  DecodedDriverImage result;
  if (bytes.size() < kDriverHeaderSize) {
    // Too short to hold even the header: bad when the identification that is
    // there does not match, else a short read.
    const size_t present = std::min(bytes.size(), kDriverIdentification.size());
    // Compares just the bytes present: "VNTRD" alone is a short read, and so is empty input, while
    // "VNX" is a bad identification.
    const bool prefixMatches =
        std::equal(bytes.begin(), bytes.begin() + static_cast<long>(present), kDriverIdentification.begin());
    result.error = prefixMatches ? DriverImageError::ShortRead : DriverImageError::BadIdentification;
    return result;
  }
  DriverImage& image = result.image;
  const uint8_t kind = bytes[9];
  const uint16_t rate = static_cast<uint16_t>(bytes[10] | (bytes[11] << 8));
  const uint8_t interpolation = bytes[13];
  // The size check above makes every index up to 15 valid here.
  if (!std::equal(kDriverIdentification.begin(), kDriverIdentification.end(), bytes.begin()) ||
      bytes[8] != kDriverFormatVersion || kind > 1 || rate < 8000 || rate > 48000 || bytes[12] < 1 || bytes[12] > 2 ||
      interpolation > 2 || bytes[14] > 100 || bytes[15] > 64) {
    result.error = DriverImageError::BadIdentification;
    return result;
  }
  const size_t nameLength = bytes[15];
  // A name of 20 needs 36 bytes. Bytes beyond the name are ignored, since the reader passes a
  // fixed-size block that may run into whatever follows the image.
  if (bytes.size() < kDriverHeaderSize + nameLength) {
    result.error = DriverImageError::ShortRead;
    return result;
  }
  // The range checks above ensure that both casts give a named enumerator.
  image.kind = static_cast<OutputKind>(kind);
  image.sampleRate = rate;
  image.channels = bytes[12];
  image.interpolation = static_cast<Interpolation>(interpolation);
  image.separation = bytes[14];
  image.name.assign(bytes.begin() + kDriverHeaderSize,
                    bytes.begin() + static_cast<long>(kDriverHeaderSize + nameLength));
  return result;
}

const std::array<DriverImage, 6>& standardDriverImages() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The order must match kDriverOffsetForKey: key "5" is index 4, the headphones image at
  // offset 0.
  static const std::array<DriverImage, 6> images = {{
      {OutputKind::Live, 44100, 2, Interpolation::Spline, 70, "Stereo 44.1 kHz, smooth (best)"},
      {OutputKind::Live, 44100, 2, Interpolation::None, 100, "Stereo 44.1 kHz, crisp (classic)"},
      {OutputKind::Live, 44100, 1, Interpolation::Linear, 0, "Mono 44.1 kHz"},
      {OutputKind::Live, 22050, 2, Interpolation::Linear, 70, "Stereo 22 kHz, light on the CPU"},
      {OutputKind::Live, 44100, 2, Interpolation::Spline, 35, "Headphones: stereo 44.1 kHz, narrow"},
      {OutputKind::Silent, 44100, 2, Interpolation::None, 100, "No sound (the show still keeps time)"},
  }};
  return images;
}

}  // namespace vantrel
