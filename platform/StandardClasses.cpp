// The platform's stream classes, registered by name with their constructors.
#include "platform/StandardClasses.h"

#include "platform/Controls.h"
#include "platform/ImageList.h"
#include "platform/Menus.h"

namespace zb {

void RegisterStandardClasses(TClassRegistry& registry) {
  registry.Register("TImage", [](TComponent* owner) { return new TImage(owner); });
  registry.Register("TMainMenu", [](TComponent* owner) { return new TMainMenu(owner); });
  registry.Register("TMenuItem", [](TComponent* owner) { return new TMenuItem(owner); });
  registry.Register("TImageList", [](TComponent* owner) { return new TImageList(owner); });
}

}  // namespace zb
