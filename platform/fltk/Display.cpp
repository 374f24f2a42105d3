// The X display connection handed to FLTK, and the desktop's resources on it.
#include "platform/fltk/Display.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace zb {

std::string OpenDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    return std::string("cannot open display ") +
           (name != nullptr && *name ? name : "(DISPLAY is not set)");
  }
  // A held key otherwise comes as release-and-press pairs, and a frame that
  // read the keys between the two would see it up. Where the server cannot do
  // this, FLTK still joins the pairs it finds queued together.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);
  fl_open_display(display);
  return {};
}

std::string DesktopResources() {
  const char* resources = fl_display != nullptr ? XResourceManagerString(fl_display) : nullptr;
  return resources != nullptr ? resources : "";
}

}  // namespace zb
