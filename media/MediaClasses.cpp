// The bitmap strip and the wave player, registered by name for the stored form.
#include "media/MediaClasses.h"

#include "media/BitmapList.h"
#include "media/WavePlayer.h"

namespace zb {

void RegisterMediaClasses(TClassRegistry& registry) {
  registry.Register("TBitmapList", [](TComponent* owner) { return new TBitmapList(owner); });
  registry.Register("TWavePlayer", [](TComponent* owner) { return new TWavePlayer(owner); });
}

}  // namespace zb
