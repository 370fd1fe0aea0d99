// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The whole default data set, file by file, built in memory. The same call
// always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::data {

struct DataFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

std::vector<DataFile> buildDataSet();

}  // namespace vantrel::data
