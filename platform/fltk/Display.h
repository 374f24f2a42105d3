// The display connection FLTK draws on, opened by the program on X11 (see
// platform/x11/XDisplay.h for why) and handed to FLTK; and what the desktop says
// about itself through that connection.
#pragma once

#include <string>

namespace zb {

// Opens the display named by DISPLAY and hands it to FLTK, with the keyboard
// told to report a held key's repeats as presses only (no release until the
// key is let go). Returns an empty string on success, else the message to
// print ("cannot open display NAME").
std::string OpenDisplay();

// The X resource database the desktop set on the display (lines such as
// "Xft.dpi:\t192"); empty when there is none. Needs the display open.
std::string DesktopResources();

}  // namespace zb
