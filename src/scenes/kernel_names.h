// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Every pattern kernel with its name, as a study view lists what a phase
// draws and the kernel benchmarks time each one.
#include <span>

#include "show/frame_terms.h"

namespace vantrel {

struct NamedKernel {
  Kernel kernel;
  const char* qualifiedName;  // with the scene's namespace where it has one
};

std::span<const NamedKernel> everyKernel();

// The kernel's function name; "nothing" for none, "?" for one not listed.
const char* kernelName(Kernel kernel);

}  // namespace vantrel
