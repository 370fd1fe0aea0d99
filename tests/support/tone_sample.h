// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The test songs' one instrument: a looped sine of 4,000 samples.
#include <cmath>
#include <cstdint>

#include "data/gdm_writer.h"

namespace vantrel::testing {

inline data::GdmSample toneSample() {
  data::GdmSample tone;
  tone.name = "tone";
  for (int i = 0; i < 4000; ++i) tone.pcm.push_back(static_cast<uint8_t>(128 + std::lround(90 * std::sin(i * 0.11))));
  tone.loop = true;
  tone.loopBegin = 1000;
  return tone;
}

}  // namespace vantrel::testing
