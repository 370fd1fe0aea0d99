// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Why the show ended early, in lines for a host that shows them where the
// viewer looks (see Host::showEndMessage): the show's own message as its
// text screen holds it, then the program's report line.
#include <string>
#include <vector>

#include "display/vga.h"
#include "host/program_end.h"

namespace vantrel {

// Follows the show's message for a sound device that does not respond.
inline constexpr const char* kNoDeviceHint = "To play it with no sound device, press 6 at the menu or use --device 6.";

struct EndMessage {
  std::vector<std::string> lines;
  // The end as the program reports it: for a device that does not respond
  // its report is the hint, so the terminal has it too.
  ProgramEnd end;
};

// For a run that ended with status 1 on `vga`; a text screen is the show's
// message, a graphics picture holds none.
EndMessage endMessageFor(const ProgramEnd& end, const Vga& vga);

}  // namespace vantrel
