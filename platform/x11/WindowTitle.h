// The window's title for every reader of X properties: the old WM_NAME and
// WM_ICON_NAME, which older window lists, task bars and tools such as xprop and
// xdotool read, hold text in the ICC's compound text encoding (Latin-1 text as
// a plain STRING), while _NET_WM_NAME holds UTF-8. Toolkits that write the
// UTF-8 bytes into WM_NAME typed as Latin-1 make those readers show mojibake.
#pragma once

#include <string>

struct _XDisplay;

namespace zb {

// Writes `utf8_title` into WM_NAME and WM_ICON_NAME of the X window `window`
// in the standard ICC encoding. Returns false when it cannot be encoded (the
// properties are then left as they are).
bool SetCompoundTextTitle(_XDisplay* display, unsigned long window, const std::string& utf8_title);

}  // namespace zb
