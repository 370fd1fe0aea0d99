// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The live host in a web page: the picture in the page's canvas, keys from
// the page, sound through WebAudio, and the show's retrace waits yielding
// to the browser (the program is built with Asyncify).
#include <memory>

#include "host/host.h"

namespace vantrel {

// `gentle`: hold pictures that would flash more than the general-flash
// rule allows (see gentle_view.h).
std::unique_ptr<Host> makeWebHost(bool gentle);

}  // namespace vantrel
