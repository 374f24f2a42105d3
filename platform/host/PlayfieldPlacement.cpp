// The playfield's scale and place in the window's room.
#include "platform/host/PlayfieldPlacement.h"

#include <algorithm>

#include "platform/graphics/PixelScale.h"

namespace zb {

TPlayfieldPlace PlacePlayfield(int client_width, int client_height, int bar_height, int room_width,
                               int room_height, int window_scale, bool fills_screen) {
  TPlayfieldPlace place;
  place.Scale = fills_screen ? LargestFittingScale(client_width, client_height + bar_height,
                                                   room_width, room_height)
                             : window_scale;
  place.BarHeight = bar_height * place.Scale;
  // Filling the screen, the playfield is centred in the room below the menu bar.
  place.Left = std::max(0, (room_width - client_width * place.Scale) / 2);
  place.Top = place.BarHeight +
              std::max(0, (room_height - place.BarHeight - client_height * place.Scale) / 2);
  return place;
}

}  // namespace zb
