// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the show stands, as the window's Tab and the page show it.
#include <optional>
#include <vector>

#include "host/host.h"
#include "host/show_position.h"
#include "sound/xmp_engine.h"

namespace vantrel {

struct PhaseMark;

// The phase begun last of `marks`, order:row and retrace, the song time of
// its length, and the display's lines of them and of the sound output.
ShowPosition positionNow(const Host& host, XmpEngine& music, const std::vector<PhaseMark>& marks,
                         std::optional<int64_t> songLengthNs);

}  // namespace vantrel
