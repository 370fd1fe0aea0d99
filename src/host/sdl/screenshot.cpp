// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/os/create_new_file.h"
#include "host/picture/png_writer.h"
#include "host/picture/screen_renderer.h"

namespace vantrel {
namespace {

// Claims a numbered file name first, then renders the picture and writes it as a PNG into the file
// already open. The caller's number moves past names found in use and the one claimed, so the next
// call starts after them, even when the write failed.
constexpr int kLastNumber = 9999;

// Claims a new file by creating it exclusively, so that no file, not even
// one made a moment ago by another program, is overwritten. Returns it open.
std::optional<std::filesystem::path> claimName(const std::filesystem::path& directory, int& number, std::FILE*& file,
                                               std::string& error) {
  for (; number <= kLastNumber; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "vantrel-%04d.png", number);
    const auto path = directory / name;
    if ((file = createNewFile(path))) {
      ++number;
      return path;
    }
    // Only a taken name leads to the next number; another error would likely meet them all, so it
    // ends the search.
    if (errno != EEXIST) {
      error = path.string() + ": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  error = "no free screenshot name left in " + directory.string();
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> saveScreenshot(const Frame& picture, int64_t retrace,
                                                    const std::filesystem::path& directory, int& firstNumber,
                                                    std::string& error) {
  std::FILE* file = nullptr;
  auto path = claimName(directory, firstNumber, file, error);
  if (!path) return std::nullopt;
  RgbFrame frame;
  renderAspectFrame(picture, retrace, frame);
  std::string reason;
  bool written = writePng(file, frame, reason);
  // The close stands first so that it runs after a failed write too, whose reason is then kept.
  // Buffered data may reach the disk only here, so a failed close counts as a failed write.
  if (std::fclose(file) != 0 && written) {
    reason = std::strerror(errno);
    written = false;
  }
  if (written) return path;
  std::error_code ignored;
  std::filesystem::remove(*path, ignored);
  error = path->string() + ": " + reason;
  return std::nullopt;
}

}  // namespace vantrel
