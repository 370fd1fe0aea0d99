// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The song's instruments: 8-bit samples synthesised from sine partials and
// seeded noise, so every build makes the same bytes.
#include <array>

#include "data/gdm_writer.h"

namespace vantrel::data {

// In sample order: the module's sample number is the enum value + 1.
enum class Instrument { Kick, Snare, ClosedHat, OpenHat, Crash, Riser, Bass, Pad, Lead, Pluck, Bell, Shaker, Count };

inline constexpr int kInstrumentCount = static_cast<int>(Instrument::Count);

struct SynthesizedInstrument {
  GdmSample sample;
  int pitchAtC4 = 60;  // the pitch (60 = middle C) heard when the module plays note C-4
};

std::array<SynthesizedInstrument, kInstrumentCount> synthesizeInstruments();

}  // namespace vantrel::data
