// The X display connection handed to FLTK, and the desktop's resources on it.
#include "platform/fltk/Display.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/x11/XDisplay.h"

namespace zb {

std::string OpenDisplay() {
  std::string error;
  Display* display = OpenXDisplay(error);
  if (display == nullptr) return error;
  fl_open_display(display);
  return {};
}

std::string DesktopResources() {
  return XDesktopResources(fl_display);
}

}  // namespace zb
