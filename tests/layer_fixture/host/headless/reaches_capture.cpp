// SPDX-License-Identifier: GPL-2.0-or-later
// A fixture of the layer check: one host implementation reaching another (forbidden) beside the host interface
// (allowed).
#include "host/capture/frame_dumper.h"
#include "host/capture_sink.h"
