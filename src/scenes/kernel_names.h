// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The name of each pattern kernel, as a study view lists what a phase draws.
#include "show/frame_terms.h"

namespace vantrel {

// The kernel's function name; "nothing" for none, "?" for one not listed.
const char* kernelName(Kernel kernel);

}  // namespace vantrel
