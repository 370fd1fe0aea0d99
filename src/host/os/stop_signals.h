// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Ctrl+C, SIGTERM and SIGHUP (a closed terminal, a dropped connection) end
// any run by unwinding from the next place that looks: the hosts at every
// retrace wait and idle poll, and every wait on a child program. So the
// music stops, a helper program is ended and a recording in progress is
// thrown away instead of left half written.
#include <string>

namespace vantrel {

// Installs the handlers, which only note the signal; main() calls it first
// of all, so no moment of a run (the strobe warning included) is left to
// the default action. A signal the program was started with ignored stays
// ignored, as `nohup` and a shell's background jobs ask. SDL installs its
// own handlers only where it finds the default one.
void catchStopSignals();

// The first stop signal that came, or 0.
int stopSignal();

// Throws ProgramEnd with the shell's status for the signal (128 + its
// number) and a word for it, once one came.
void throwIfStopRequested();

}  // namespace vantrel
