// Key state through Fl::get_key, gated by the window's focus.
#include "platform/fltk/FocusedKeyboard.h"

#include <FL/Fl.H>

#include <limits>

#include "platform/fltk/FltkNames.h"

namespace zb {

std::int16_t TFocusedKeyboard::GetKeyState(int virtual_key) {
  if (!focused_) return 0;
  const int key = FltkKeyForVirtualKey(virtual_key);
  if (key == 0) return 0;
  return Fl::get_key(key) ? std::numeric_limits<std::int16_t>::min() : 0;
}

}  // namespace zb
