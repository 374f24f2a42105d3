// Key state through FLTK's view of the keyboard, gated by the window's focus.
#include "platform/fltk/FocusedKeyboard.h"

#include <FL/Fl.H>

#include <limits>

#include "platform/fltk/FltkNames.h"
#include "platform/fltk/MonotonicClock.h"

namespace zb {

namespace {
constexpr std::int64_t kSameMomentMicroseconds = 1000;
}  // namespace

std::int16_t TFocusedKeyboard::GetKeyState(int virtual_key) {
  if (!focused_) return 0;
  const int key = FltkKeyForVirtualKey(virtual_key);
  if (key == 0) return 0;
  // get_key fetches the whole keyboard from the server; event_key reads what
  // the last fetch (and the key events since) left.
  const std::int64_t now = TMonotonicClock::NowMicroseconds();
  bool down = false;
  if (now - last_query_us_ >= kSameMomentMicroseconds) {
    down = Fl::get_key(key) != 0;
    last_query_us_ = now;
  } else {
    down = Fl::event_key(key) != 0;
  }
  return down ? std::numeric_limits<std::int16_t>::min() : 0;
}

}  // namespace zb
