// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the test suite's own songs as module seeds for the fuzzers:
//
//   write_seeds DIR    (writes DIR/NAME.gdm)
//
// The data set's files are the other seeds (see run.sh). The suite's
// endless songs are left out: played through in the song check they take
// seconds each.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "data/gdm_writer.h"
#include "support/endless_songs.h"

int main(int argc, char** argv) {
  using namespace vantrel;
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  data::GdmSong jumping = testing::quickSong({0, 1, 2}, 3);
  jumping.patterns[2].cells[10][0].effects = {{0x0B, 2}};
  const std::pair<const char*, std::vector<uint8_t>> seeds[] = {
      {"one-order", data::writeGdm(testing::quickSong({0}, 1))},
      {"three-orders", data::writeGdm(testing::quickSong({0, 1, 2}, 3))},
      {"jump-back", data::writeGdm(jumping)},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(dir / (std::string(name) + ".gdm"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return 1;
  }
  return 0;
}
