// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A data directory for a whole run of the program: the default data set
// with a module of the test's own in place of the show's.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/sound_fixtures.h"

namespace vantrel::testing {

inline std::filesystem::path showDataWithModule(const std::filesystem::path& dir, const std::vector<uint8_t>& module) {
  namespace fs = std::filesystem;
  const fs::path data = dir / "data";
  fs::create_directories(data);
  for (const auto& entry : fs::directory_iterator(VANTREL_DATA_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Vantrel.", 0) == 0 && name != "Vantrel.003") fs::copy_file(entry.path(), data / name);
  }
  std::ofstream(data / "Vantrel.003", std::ios::binary)
      .write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
  return data;
}

// The default data set with a song of three orders in place of the show's.
inline std::filesystem::path shortShowData(const std::filesystem::path& dir) {
  // Its rows as short as a module's can be (one tick at 255 BPM), so the
  // scene 1 passes that wait on the song are over soon.
  data::GdmSong song = fixtureSong(4);
  for (data::GdmPattern& pattern : song.patterns)
    for (auto& row : pattern.cells)
      for (data::GdmCell& cell : row) cell.effects.clear();
  song.speed = 1;
  song.bpm = 255;
  song.orders = {0, 1, 2};
  return showDataWithModule(dir, data::writeGdm(song));
}

}  // namespace vantrel::testing
