// SPDX-License-Identifier: GPL-2.0-or-later
// A fixture of the layer check: the entry, which may include every layer and host.
#include "host/capture/video_recorder.h"
#include "host/sdl/sdl_host.h"
#include "scenes/scenes.h"
