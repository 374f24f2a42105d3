// The X display connection handed to FLTK.
#include "platform/fltk/Display.h"

#include <FL/Fl.H>
#include <FL/x.H>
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
  fl_open_display(display);
  return {};
}

}  // namespace zb
