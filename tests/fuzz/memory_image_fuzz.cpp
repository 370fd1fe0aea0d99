// SPDX-License-Identifier: GPL-2.0-or-later
// A picture file of any bytes: loads into the 64 KiB window or ends the
// program with a report, and never reads or writes outside the window.
#include <array>
#include <cstdint>

#include "display/data_files.h"
#include "fuzz_data_dir.h"
#include "host/program_end.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantrel;
  fuzz::writeDataFile("Vantrel.009", data, size);
  static std::array<uint8_t, 65536> window;
  try {
    loadPicture(DataFiles(fuzz::dataDir()), "Vantrel.009", window.data());
  } catch (const ProgramEnd& end) {
    if (end.status != 1 || end.report.empty()) std::abort();
  }
  return 0;
}
