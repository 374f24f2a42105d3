// Opening the X display with detectable auto-repeat; the desktop's resources.
#include "platform/x11/XDisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace zb {

Display* OpenXDisplay(std::string& error) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    error = std::string("cannot open display ") +
            (name != nullptr && *name ? name : "(DISPLAY is not set)");
    return nullptr;
  }
  // A held key otherwise comes as release-and-press pairs, and a frame that
  // read the keys between the two would see it up. Where the server cannot do
  // this, the toolkit still joins the pairs it finds queued together.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);
  return display;
}

namespace {

void (*g_connection_lost)() = nullptr;

int ConnectionBroken(Display*) {
  // Xlib gives up the display after this returns: whatever happens, the
  // process ends here, once, even if `lost` itself touches the display.
  static bool ending = false;
  if (!ending && g_connection_lost != nullptr) {
    ending = true;
    g_connection_lost();
  }
  std::_Exit(1);
}

}  // namespace

void OnXConnectionLost(void (*lost)()) {
  g_connection_lost = lost;
  XSetIOErrorHandler(&ConnectionBroken);
}

std::string XDesktopResources(Display* display) {
  const char* resources = display != nullptr ? XResourceManagerString(display) : nullptr;
  return resources != nullptr ? resources : "";
}

}  // namespace zb
