// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/picture/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/os/create_new_file.h"

namespace vantrel {
namespace {

// Writes pictures as PNG files through libpng's simplified API, from packed pixels or ready RGBA
// bytes. The path form of writePng creates the file, hands it to the stream form and closes it;
// the stream form only flushes, leaving the file open for its caller. Failures come back as false
// with a text in error.
png_image imageOf(int width, int height, png_uint_32 format) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  return image;
}

bool failed(png_image& image, std::string& error) {
  // An empty message means libpng did not complain, as when the flush failed, so errno gives the
  // reason.
  error = image.message[0] ? image.message : std::strerror(errno);
  png_image_free(&image);
  return false;
}

}  // namespace

bool writePng(const std::filesystem::path& path, const RgbFrame& frame, std::string& error) {
  std::FILE* file = createNewFile(path);
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  bool written = writePng(file, frame, error);
  // The file is closed even after a failed write, but the earlier error text is kept.
  if (std::fclose(file) != 0 && written) {
    error = std::strerror(errno);
    written = false;
  }
  // Reached only once createNewFile has succeeded, so a path it refused is not removed.
  if (!written) std::remove(path.c_str());
  return written;
}

bool writePng(std::FILE* file, const RgbFrame& frame, std::string& error) {
  std::vector<uint8_t> rgb(frame.pixels.size() * 3);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const uint32_t p = frame.pixels[i];
    rgb[3 * i] = static_cast<uint8_t>(p >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(p >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(p);
  }
  png_image image = imageOf(frame.width, frame.height, PNG_FORMAT_RGB);
  // A row stride of 0 lets libpng take tightly packed rows.
  if (png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) && std::fflush(file) == 0) return true;
  return failed(image, error);
}

bool writeRgbaPng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string& error) {
  png_image image = imageOf(width, height, PNG_FORMAT_RGBA);
  // libpng removes a partly written file itself when writing fails.
  if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) return true;
  return failed(image, error);
}

}  // namespace vantrel
