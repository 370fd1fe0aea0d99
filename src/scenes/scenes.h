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

// How many phases each scene numbers for the phase watcher, from its phase
// table (scene 1 also numbers the steps of its own code between its two
// tables); 0 for a scene the show does not have.
int phasesInScene(int scene);
inline constexpr int kScenes = 5;
// The phases of the whole show, scene 1's first to scene 5's last.
int phasesInShow();

}  // namespace vantrel
