// SPDX-License-Identifier: GPL-2.0-or-later
#include <array>

#include "scenes/scenes.h"

namespace vantrel {

// Defined beside each scene's phase table.
extern const int kScene1Phases, kScene2Phases, kScene3Phases, kScene4Phases, kScene5Phases;

// Looks up a scene's phase count, or adds them all up; scene 1 gives 3 + 3 + 5 = 11. A scene
// number outside 1 to kScenes gives 0 and never indexes the array.
int phasesInScene(int scene) {
  const std::array<int, kScenes> counts{kScene1Phases, kScene2Phases, kScene3Phases, kScene4Phases, kScene5Phases};
  return scene >= 1 && scene <= kScenes ? counts[static_cast<size_t>(scene - 1)] : 0;
}

int phasesInShow() {
  int phases = 0;
  for (int scene = 1; scene <= kScenes; ++scene) phases += phasesInScene(scene);
  return phases;
}

}  // namespace vantrel
