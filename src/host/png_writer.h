#pragma once
#include <filesystem>
#include <string>

#include "host/rgb_frame.h"

namespace vantrel {

// Writes the frame as an 8-bit RGB PNG. On failure returns false and sets
// `error` to a one-line reason.
bool writePng(const std::filesystem::path& path, const RgbFrame& frame, std::string& error);

}  // namespace vantrel
