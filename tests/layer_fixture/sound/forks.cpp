// SPDX-License-Identifier: GPL-2.0-or-later
// A fixture of the layer check: the music engine starting a process itself (forbidden) beside the standard library
// (allowed).
#include <sys/wait.h>

#include <vector>
