#include "scenes/scenes.h"

namespace vantrel {

// Not drawn yet: the slot returns at once.
void playScene3(Show&) {}

}  // namespace vantrel
