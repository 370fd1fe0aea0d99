#include "scenes/scenes.h"

namespace vantrel {

// Not drawn yet: the slot returns at once.
void playScene4(Show&) {}

}  // namespace vantrel
