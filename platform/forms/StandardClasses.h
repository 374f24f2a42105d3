// The platform's classes that a stored form may name: picture controls, menus
// and image lists.
#pragma once

#include "platform/components/Classes.h"

namespace zb {

// Registers TImage, TMainMenu, TMenuItem and TImageList.
void RegisterStandardClasses(TClassRegistry& registry);

}  // namespace zb
