// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The position display's text: where the show stands, as the window's Tab
// and the page show it, and the song clock it is written in.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "sound/xmp_engine.h"

namespace vantrel {

struct PhaseMark;

// The song time heard at show time `showNs`: the sample the host plays
// then, in the driver's rate; 0 before a driver is loaded.
int64_t songNsHeardAt(const Host& host, const XmpEngine& music, int64_t showNs);

// A song time as minutes, seconds and tenths: "5:18.4".
std::string clockText(int64_t ns);

// The display's lines: the phase begun last of `marks`, order:row and
// retrace, the song time of its length, the sound output.
std::vector<std::string> positionLines(const Host& host, XmpEngine& music, const std::vector<PhaseMark>& marks,
                                       std::optional<int64_t> songLengthNs);

}  // namespace vantrel
