// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The position display's text: where the show stands, as the window's Tab
// and the page show it.
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "sound/xmp_engine.h"

namespace vantrel {

struct PhaseMark;

// The display's lines: the phase begun last of `marks`, order:row and
// retrace, the song time of its length, the sound output.
std::vector<std::string> positionLines(const Host& host, XmpEngine& music, const std::vector<PhaseMark>& marks,
                                       std::optional<int64_t> songLengthNs);

}  // namespace vantrel
