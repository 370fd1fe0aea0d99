// SPDX-License-Identifier: GPL-2.0-or-later
// A menu palette file of any bytes, read by position as the menu reads it
// and written to the DAC: every value lands as a 6-bit component.
#include <cstdint>
#include <cstdlib>

#include "display/dac.h"
#include "display/data_files.h"
#include "fuzz_data_dir.h"
#include "host/program_end.h"

namespace {

using namespace vantrel;

void writeToDac(const ByteFile& palette, size_t size) {
  Dac dac;
  dac.setWriteIndex(0);
  for (long p = 1; p <= 768; ++p) dac.writeData(palette.byteAt(p));
  // Past either end reads as 0.
  if (palette.byteAt(0) != 0 || palette.byteAt(static_cast<long>(size) + 1) != 0) std::abort();
  for (const DacEntry& entry : dac.entries())
    for (uint8_t component : entry)
      if (component > 63) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::writeDataFile("Vantrel.001", data, size);
  // A file longer than any palette is refused with a report.
  try {
    const ByteFile palette(DataFiles(fuzz::dataDir()), "Vantrel.001", kPaletteLimit);
    if (size > kPaletteLimit.bytes) std::abort();
    writeToDac(palette, size);
  } catch (const ProgramEnd& end) {
    if (size <= kPaletteLimit.bytes || end.status != 1 || end.report.empty()) std::abort();
  }
  return 0;
}
