// SPDX-License-Identifier: GPL-2.0-or-later
// The GDM layout check on any bytes: reads nothing outside the file (the
// address sanitizer watches) and gives a verdict.
#include <cstdint>
#include <span>

#include "sound/gdm_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)vantrel::checkGdm(std::span<const uint8_t>(data, size));
  return 0;
}
