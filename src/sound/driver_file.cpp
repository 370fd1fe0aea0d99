// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/driver_file.h"

#include <array>
#include <cstdio>
#include <memory>
#include <span>

namespace vantrel {
namespace {

// DOS error codes the driver loader adds to 40.
constexpr int kDriverFileError = 40;
constexpr int kDosFileNotFound = 2;
constexpr int kDosAccessDenied = 5;
constexpr int kDosSeekError = 25;
constexpr int kBadIdentification = 10;
constexpr int kDiskReadFailure = 11;

// Header plus the longest name, 80 bytes, so one read takes in any valid image.
constexpr size_t kLargestImage = kDriverHeaderSize + 64;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

}  // namespace

// Gives each failing step its own code and writes to image only on success, so a failed call
// leaves the caller's image as it was.
int readDriverImage(const DataFiles& files, const std::string& file, uint32_t offset, DriverImage& image) {
  const auto path = files.find(file);
  if (!path) return kDriverFileError + kDosFileNotFound;
  // The pointer closes the file on every return below.
  File pack(std::fopen(path->c_str(), "rb"), &std::fclose);
  if (!pack) return kDriverFileError + kDosAccessDenied;
  // Seeking past the end of a file normally succeeds; the read then gets 0 bytes, which the
  // decoder reports as a short read, code 11.
  if (std::fseek(pack.get(), static_cast<long>(offset), SEEK_SET) != 0) return kDriverFileError + kDosSeekError;
  std::array<uint8_t, kLargestImage> bytes{};
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), pack.get());
  // Only the bytes really read are passed on, so the zero filling is never taken for data.
  const DecodedDriverImage decoded = decodeDriverImage(std::span<const uint8_t>(bytes.data(), got));
  if (decoded.error == DriverImageError::BadIdentification) return kBadIdentification;
  if (decoded.error == DriverImageError::ShortRead) return kDiskReadFailure;
  image = decoded.image;
  return 0;
}

AudioFormat outputFormatOf(const DriverImage& image) {
  return {image.sampleRate, image.channels, image.kind == OutputKind::Live};
}

}  // namespace vantrel
