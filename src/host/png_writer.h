#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/rgb_frame.h"

namespace vantrel {

// Writes the frame as an 8-bit RGB PNG. On failure returns false and sets
// `error` to a one-line reason.
bool writePng(const std::filesystem::path& path, const RgbFrame& frame, std::string& error);

// Writes width x height pixels of 8-bit R, G, B, alpha (row by row, no
// padding) as a PNG with transparency; failures as for writePng.
bool writeRgbaPng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string& error);

}  // namespace vantrel
