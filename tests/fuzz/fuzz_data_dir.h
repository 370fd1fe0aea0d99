// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A data directory of the fuzzing process's own, in memory where the
// machine has /dev/shm, into which each input is written as one data file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace vantrel::fuzz {

inline const std::filesystem::path& dataDir() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto d = base / ("vantrel-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

inline void writeDataFile(const std::string& name, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen((dataDir() / name).c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

}  // namespace vantrel::fuzz
