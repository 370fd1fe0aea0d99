// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/picture/rgb_frame.h"

namespace vantrel {

// Writes the frame as an 8-bit RGB PNG into a new file (see create_new_file.h).
// On failure returns false, leaves no file and sets `error` to a one-line
// reason.
bool writePng(const std::filesystem::path& path, const RgbFrame& frame, std::string& error);
// The same into an open file, which the caller closes.
bool writePng(std::FILE* file, const RgbFrame& frame, std::string& error);

// Writes width x height pixels of 8-bit R, G, B, alpha (row by row, no
// padding) as a PNG with transparency, replacing any file at `path` (a
// build's own output); failures are reported as by writePng.
bool writeRgbaPng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string& error);

}  // namespace vantrel
