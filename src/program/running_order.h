// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include "show/show.h"

namespace vantrel {

// The running order of the show, from the title on the text screen to the
// end of the last scene.
void runShow(Show& show);

}  // namespace vantrel
