// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The song clock the position display, the timeline and the program's
// messages speak in: the song time a host plays at a show time, and how
// it is written.
#include <cstdint>
#include <string>

#include "host/host.h"
#include "sound/heard_music.h"

namespace vantrel {

// The song time heard at show time `showNs`: the sample the host plays
// then, in the driver's rate; 0 before a driver is loaded.
int64_t songNsHeardAt(const Host& host, const HeardMusic& music, int64_t showNs);

// The show time at which the picture on the screen is seen, which the
// position display and the study view's song panel both read: one screen,
// one song position. A waiting pass hands no picture over while the song
// goes on; once it has stood longer than a retrace, that is now.
int64_t pictureMomentNs(const Host& host);

// A song time as minutes, seconds and tenths: "5:18.4".
std::string clockText(int64_t ns);

}  // namespace vantrel
