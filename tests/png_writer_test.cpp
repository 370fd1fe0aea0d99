// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace vantrel {
namespace {

// Clears the named file left by an earlier run, so whatever a test then finds at the path was
// written by that test.
std::filesystem::path scratch(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(VANTREL_TEST_TMP) / "png_writer";
  std::filesystem::create_directories(dir);
  std::filesystem::remove(dir / name);
  return dir / name;
}

TEST(PngWriter, RoundTripKeepsSizeAndEveryPixelAsOpaqueRgb) {
  // Pixels are 0xAARRGGBB, row by row: 0xFF123456 must come back as the bytes 0x12, 0x34, 0x56.
  RgbFrame frame{3, 2, {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFFFFFFFF}};
  const auto path = scratch("round_trip.png");
  std::string error;
  ASSERT_TRUE(writePng(path, frame, error)) << error;

  png_image image;
  // libpng's simplified read needs a zeroed struct with its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(image.format, png_uint_32(PNG_FORMAT_RGB));  // 8-bit, no alpha, no palette
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // The format stays as read from the header, so libpng converts nothing; stride 0 means packed
  // rows, 3 * 2 * 3 = 18 bytes.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  const std::vector<uint8_t> expected = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0x12, 0x34, 0x56, 255, 255, 255};
  EXPECT_EQ(rgb, expected);
}

TEST(PngWriter, UnwritablePathFailsWithAReasonAndNoFile) {
  RgbFrame frame{1, 1, {0xFF000000}};
  // Only the parent of "missing" gets created, so the open fails for want of a directory.
  const auto path = scratch("missing") / "dir" / "x.png";
  std::string error;
  EXPECT_FALSE(writePng(path, frame, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace vantrel
