// Writes the default data set into the directory given on the command line.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "data/data_set.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vantrel-data-builder DIRECTORY\n";
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  for (const auto& file : vantrel::data::buildDataSet()) {
    const auto path = directory / file.name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    out.close();
    if (!out) {
      std::cerr << "vantrel-data-builder: cannot write " << path.string() << "\n";
      return 1;
    }
  }
  return 0;
}
