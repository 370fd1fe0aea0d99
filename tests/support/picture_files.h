// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Memory-image picture files for tests, in a directory of the test's own
// under VANTREL_TEST_TMP. Test programs may run side by side (ctest -j), so
// a file is written under a name of this process and then renamed into
// place: a reader sees the whole file or the one before, never a part.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace vantrel::testing {

inline std::filesystem::path testDir(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(VANTREL_TEST_TMP) / name;
  std::filesystem::create_directories(dir);
  return dir;
}

// A full-screen picture whose pixel (x, y) is pixel(x, y).
template <class Pixel>
void writePicture(const std::filesystem::path& file, Pixel pixel) {
  const std::filesystem::path part = file.string() + "." + std::to_string(getpid());
  {
    std::ofstream out(part, std::ios::binary);
    const unsigned char header[7] = {0xFD, 0x00, 0xA0, 0x00, 0x00, 64000 & 255, 64000 >> 8};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) out.put(static_cast<char>(pixel(x, y)));
  }
  std::filesystem::rename(part, file);
}

}  // namespace vantrel::testing
