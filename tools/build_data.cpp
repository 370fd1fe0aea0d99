// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the default data set into the directory given on the command line,
// or with --icons the program's icons under the name given: a hicolor theme
// tree of PNGs in the sizes given (NxN/apps/NAME.png; the small ones drawn
// for their size, the others made from the logo), the scalable shield
// (scalable/apps/NAME.svg) and the window's icon as raw RGBA
// (window-icon.rgba).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/logo_icon.h"
#include "data/shield_icon.h"
#include "host/picture/png_writer.h"

namespace {

bool writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::cerr << "vantrel-data-builder: cannot write " << path.string() << "\n";
  return static_cast<bool>(out);
}

int writeDataSet(const std::filesystem::path& directory) {
  for (const auto& file : vantrel::data::buildDataSet())
    if (!writeBytes(directory / file.name, file.bytes)) return 1;
  return 0;
}

std::vector<uint8_t> iconRgba(int size) {
  using namespace vantrel::data;
  return size <= kLargestShieldIcon ? shieldIconRgba(size) : logoIconRgba(size);
}

std::filesystem::path themeFolder(const std::filesystem::path& directory, const std::string& sizeName) {
  const auto folder = directory / "hicolor" / sizeName / "apps";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

int writeIcons(const std::filesystem::path& directory, const std::string& name, const std::vector<int>& sizes) {
  for (int size : sizes) {
    const auto file = themeFolder(directory, std::to_string(size) + "x" + std::to_string(size)) / (name + ".png");
    std::string error;
    if (!vantrel::writeRgbaPng(file, size, size, iconRgba(size), error)) {
      std::cerr << "vantrel-data-builder: cannot write " << file.string() << ": " << error << "\n";
      return 1;
    }
  }
  const std::string svg = vantrel::data::shieldIconSvg();
  if (!writeBytes(themeFolder(directory, "scalable") / (name + ".svg"), {svg.begin(), svg.end()})) return 1;
  return writeBytes(directory / "window-icon.rgba", vantrel::data::logoIconRgba(vantrel::data::kWindowIconSize)) ? 0
                                                                                                                 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool icons = argc >= 4 && std::string(argv[1]) == "--icons";
  std::vector<int> sizes;
  for (int i = 4; icons && i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  const bool badSize = std::any_of(sizes.begin(), sizes.end(), [](int size) { return size < 1 || size > 1024; });
  if ((argc != 2 && !icons) || badSize) {
    std::cerr << "usage: vantrel-data-builder DIRECTORY\n"
                 "       vantrel-data-builder --icons DIRECTORY NAME [SIZE]...   (SIZE 1 to 1024)\n";
    return 2;
  }
  const std::filesystem::path directory = argv[icons ? 2 : 1];
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  return icons ? writeIcons(directory, argv[3], sizes) : writeDataSet(directory);
}
