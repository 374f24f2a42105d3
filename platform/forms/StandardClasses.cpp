// The platform's stream classes, registered by name with their constructors.
#include "platform/forms/StandardClasses.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Menus.h"
#include "platform/graphics/ImageList.h"

namespace zb {

// Ties each class name to a function that builds a new component with the given owner, so that an
// object can be created from a name found in a stored form.
void RegisterStandardClasses(TClassRegistry& registry) {
  registry.Register("TImage", [](TComponent* owner) { return new TImage(owner); });
  registry.Register("TMainMenu", [](TComponent* owner) { return new TMainMenu(owner); });
  registry.Register("TMenuItem", [](TComponent* owner) { return new TMenuItem(owner); });
  registry.Register("TImageList", [](TComponent* owner) { return new TImageList(owner); });
}

}  // namespace zb
