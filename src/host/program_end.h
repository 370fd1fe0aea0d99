// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Ending the program from deep inside the show. DOS programs just exit; the
// port unwinds instead, so the music stops, the window closes and tests can
// watch a run end. main() turns it into the exit status.
#include <string>

namespace vantrel {

struct ProgramEnd {
  int status = 0;
  std::string report;  // one line for standard error (main adds "vantrel: "); empty for none
};

}  // namespace vantrel
