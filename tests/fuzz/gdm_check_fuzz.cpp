// SPDX-License-Identifier: GPL-2.0-or-later
// The GDM layout check on any bytes: reads nothing outside the file (the
// address sanitizer watches) and gives a verdict; and the bytes up to where
// the layout ends, all the program reads of a module file, get the verdict
// the whole file gets.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "sound/gdm_check.h"
#include "sound/music_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantrel;
  const std::span<const uint8_t> file(data, size);
  const auto end = gdmLayoutEnd([file](uint64_t offset, std::span<uint8_t> into) {
    if (offset > file.size() || into.size() > file.size() - offset) return false;
    std::memcpy(into.data(), file.data() + offset, into.size());
    return true;
  });
  const size_t read = static_cast<size_t>(std::min<uint64_t>(end.value_or(kModuleHeaderSize), size));
  if (checkGdm(file) != checkGdm(file.first(read))) std::abort();
  return 0;
}
