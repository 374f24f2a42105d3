// Where a window puts the playfield: at the window's own whole scale, or,
// while it fills the screen, at the largest whole scale at which the playfield
// and the menu bar fit, centred on the room left below the bar.
#pragma once

namespace zb {

struct TPlayfieldPlace {
  int Scale = 1;
  int Left = 0;  // the playfield's top-left in the room, in window pixels
  int Top = 0;
  int BarHeight = 0;  // the menu bar's height at that scale
};

// `client_width` by `client_height`: the playfield in game pixels;
// `bar_height`: the menu bar's height at scale 1 where the room holds the bar
// too (0 where the window system puts its bar outside the room); `room_width`
// by `room_height`: the window's room, in window pixels.
TPlayfieldPlace PlacePlayfield(int client_width, int client_height, int bar_height, int room_width,
                               int room_height, int window_scale, bool fills_screen);

}  // namespace zb
