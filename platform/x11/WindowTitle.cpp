// WM_NAME and WM_ICON_NAME from UTF-8 through Xlib's standard ICC conversion.
#include "platform/x11/WindowTitle.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zb {

bool SetCompoundTextTitle(Display* display, unsigned long window, const std::string& utf8_title) {
  if (display == nullptr || window == 0) return false;
  char* list[] = {const_cast<char*>(utf8_title.c_str())};
  XTextProperty property{};
  // The standard style is STRING where the text is Latin-1, COMPOUND_TEXT
  // otherwise; characters it cannot encode are what fails here.
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &property) != Success)
    return false;
  XSetWMName(display, window, &property);
  XSetWMIconName(display, window, &property);
  XFree(property.value);
  return true;
}

}  // namespace zb
