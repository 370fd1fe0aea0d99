#include "scenes/scenes.h"

namespace vantrel {

// Not drawn yet: the slot returns at once.
void playScene5(Show&) {}

}  // namespace vantrel
