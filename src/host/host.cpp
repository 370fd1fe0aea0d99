// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/host.h"

#include "host/program_end.h"

namespace vantrel {

// The default for a host without an override: it throws, so control never returns to the caller.
void Host::continueFrom(const ClockPoint&) { throw ProgramEnd{1, "this host cannot go on from a replayed run"}; }

}  // namespace vantrel
