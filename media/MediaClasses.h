// The game's own stream classes: the bitmap strip and the wave player.
#pragma once

#include "platform/components/Classes.h"

namespace zb {

// Registers TBitmapList and TWavePlayer.
void RegisterMediaClasses(TClassRegistry& registry);

}  // namespace zb
