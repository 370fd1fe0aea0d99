// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include "show/show.h"

namespace vantrel {

// The five scenes, played back to back by the show sequence. Each returns
// when the music leaves its last order, or ends the show on Esc.
void playScene1(Show& show);
void playScene2(Show& show);
void playScene3(Show& show);
void playScene4(Show& show);
void playScene5(Show& show);

}  // namespace vantrel
