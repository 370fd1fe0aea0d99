// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The port's sound-device driver images, six of which make up the driver
// pack. An image names the output the music is played through:
//
//   offset size field
//   0      8    identification "VNTRDRV" 0x1A
//   8      1    format version (1)
//   9      1    output kind: 0 silent (rendered, timed, discarded), 1 live
//   10     2    sample rate in Hz, little-endian (8000..48000)
//   12     1    channels: 1 mono, 2 stereo
//   13     1    interpolation: 0 none (crisp), 1 linear, 2 spline
//   14     1    stereo separation in percent (0..100)
//   15     1    name length n (0..64)
//   16     n    name, ASCII, as the menu shows it
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrel {

inline constexpr std::array<uint8_t, 8> kDriverIdentification = {'V', 'N', 'T', 'R', 'D', 'R', 'V', 0x1A};
inline constexpr uint8_t kDriverFormatVersion = 1;
inline constexpr size_t kDriverHeaderSize = 16;

enum class OutputKind : uint8_t { Silent = 0, Live = 1 };
enum class Interpolation : uint8_t { None = 0, Linear = 1, Spline = 2 };

struct DriverImage {
  OutputKind kind = OutputKind::Live;
  uint16_t sampleRate = 44100;
  uint8_t channels = 2;
  Interpolation interpolation = Interpolation::Spline;
  uint8_t separation = 70;
  std::string name;

  bool operator==(const DriverImage&) const = default;
};

std::vector<uint8_t> encodeDriverImage(const DriverImage& image);

enum class DriverImageError { None, BadIdentification, ShortRead };
struct DecodedDriverImage {
  DriverImageError error = DriverImageError::None;
  DriverImage image;
};
// Reads an image from the bytes found at its offset (possibly fewer than
// a whole image when the pack ends early).
DecodedDriverImage decodeDriverImage(std::span<const uint8_t> bytes);

// The pack's layout: the image chosen by each menu key, "1".."6".
inline constexpr std::array<uint32_t, 6> kDriverOffsetForKey = {34830, 45260, 55707, 23414, 0, 12278};
inline constexpr size_t kDriverPackSize = 65536;  // the last image ends in padding up to here

// The six outputs the port defines, by menu key "1".."6".
const std::array<DriverImage, 6>& standardDriverImages();

}  // namespace vantrel
