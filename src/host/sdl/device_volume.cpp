// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/device_volume.h"

#include <algorithm>

namespace vantrel {

DeviceVolume::DeviceVolume(int percent) : percent_(std::clamp(percent, 0, kFullPercent)) {}

void DeviceVolume::step(int steps) {
  // Clamping can shift the grid: from 95 one step up gives 100, and the next step down gives 90.
  percent_ = std::clamp(percent_ + steps * kStepPercent, 0, kFullPercent);
  muted_ = false;
}

std::string DeviceVolume::text() const {
  const std::string level = "volume " + std::to_string(percent_) + "%";
  return muted_ ? "muted (" + level + ")" : level;
}

void scaleSamples(int16_t* samples, size_t count, int gainPercent) {
  if (gainPercent >= DeviceVolume::kFullPercent) return;
  // The product is computed as int, so -32768 * 60 fits before the division brings it back to
  // -19660.
  for (size_t i = 0; i < count; ++i)
    samples[i] = static_cast<int16_t>(samples[i] * gainPercent / DeviceVolume::kFullPercent);
}

}  // namespace vantrel
