// The connection to the X display, opened before the window toolkit would open
// it: the toolkit's own attempt ends the process from inside with its own
// message, while the program wants to say what went wrong in one line and exit
// with its own code. Also what the desktop says about itself on that display.
#pragma once

#include <string>

struct _XDisplay;

namespace zb {

// Opens the display named by DISPLAY, with the keyboard told to report a held
// key's repeats as presses only (no release until the key is let go). Returns
// null and sets `error` ("cannot open display NAME") when it cannot.
_XDisplay* OpenXDisplay(std::string& error);

// The X resource database the desktop set on `display` (lines such as
// "Xft.dpi:\t192"); empty when there is none.
std::string XDesktopResources(_XDisplay* display);

// From now on a broken connection to the display (the server ended, the
// session dropped, the client killed) calls `lost` once, in place of Xlib's
// message and exit. Nothing more can be asked of the display then: `lost`
// ends the process (the program cannot go on without it), and if it returns
// the process ends with status 1.
void OnXConnectionLost(void (*lost)());

}  // namespace zb
