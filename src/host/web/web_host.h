// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The live host in a web page: the picture in the page's canvas, keys from
// the page, sound through WebAudio, and the show's retrace waits yielding
// to the browser (the program is built with Asyncify).
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"

namespace vantrel {

struct WebHostSettings {
  bool gentle = false;                 // hold pictures that would flash more than the general-flash rule allows
  std::vector<std::string> keyList{};  // the page shows it over the picture for F1 and '?'
};

std::unique_ptr<Host> makeWebHost(const WebHostSettings& settings);

}  // namespace vantrel
