/*
 * Both writers end in one helper, which hands rows of 8-bit samples to libpng's simplified write
 * API and turns a failure into false plus a message. writePng first repacks its 32-bit pixels into
 * bytes, while writeRgbaPng passes its buffer on as it is.
 */
#include "host/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace vantrel {
namespace {

bool writeImage(const std::filesystem::path& path, int width, int height, png_uint_32 format, const uint8_t* bytes,
                std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  // libpng removes a partly written file itself when writing fails.
  if (png_image_write_to_file(&image, path.c_str(), 0, bytes, 0, nullptr)) return true;
  // The message is an array inside the local image, so it is copied out before returning.
  error = image.message;
  png_image_free(&image);
  return false;
}

}  // namespace

bool writePng(const std::filesystem::path& path, const RgbFrame& frame, std::string& error) {
  std::vector<uint8_t> rgb(frame.pixels.size() * 3);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const uint32_t p = frame.pixels[i];
    // The top byte is dropped: 0xFFAA5500 becomes AA, 55, 00.
    rgb[3 * i] = static_cast<uint8_t>(p >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(p >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(p);
  }
  return writeImage(path, frame.width, frame.height, PNG_FORMAT_RGB, rgb.data(), error);
}

// `rgba` must hold width * height * 4 bytes.
bool writeRgbaPng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string& error) {
  return writeImage(path, width, height, PNG_FORMAT_RGBA, rgba.data(), error);
}

}  // namespace vantrel
