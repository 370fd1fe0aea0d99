// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A driver image read from the driver pack among the data files, and the
// output it makes the music play through.
#include <cstdint>
#include <string>

#include "display/data_files.h"
#include "host/host.h"
#include "sound/driver_image.h"

namespace vantrel {

// Reads the image at `offset` of `file`: 0, or the driver code of its
// failure (40 plus a DOS error code, 10 for a bad identification, 11 for
// a short read).
int readDriverImage(const DataFiles& files, const std::string& file, uint32_t offset, DriverImage& image);

// The sound's format for an image: rate, channels, and whether anyone hears it.
AudioFormat outputFormatOf(const DriverImage& image);

}  // namespace vantrel
