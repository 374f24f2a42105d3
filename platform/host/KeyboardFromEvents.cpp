// Key state from the window's key events, gated by its focus, with the pad's arrows.
#include "platform/host/KeyboardFromEvents.h"

#include <algorithm>
#include <limits>

namespace zb {

void TKeyboardFromEvents::SetFocused(bool focused) {
  focused_ = focused;
  // The releases of these keys may go to another window, so keeping them would leave them stuck
  // down; the pad's flags survive.
  if (!focused_) held_.clear();
}

bool TKeyboardFromEvents::Held(int key) const {
  return std::find(held_.begin(), held_.end(), key) != held_.end();
}

bool TKeyboardFromEvents::KeyPressed(int key) {
  // False is kept for repeats, so an ignored key still answers true.
  if (!focused_ || key == 0) return true;
  if (Held(key)) return false;
  held_.push_back(key);
  return true;
}

void TKeyboardFromEvents::KeyReleased(int key) {
  std::erase(held_, key);
}

void TKeyboardFromEvents::SetPadArrows(bool left, bool right) {
  pad_left_ = left;
  pad_right_ = right;
}

std::int16_t TKeyboardFromEvents::GetKeyState(int virtual_key) {
  if (!focused_) return 0;
  const int key = host_key_ != nullptr ? host_key_(virtual_key) : virtual_key;
  // Key 0 has no host name and never matches; the pad's arrows are matched by the untranslated
  // virtual key.
  const bool down = (key != 0 && Held(key)) || (virtual_key == VK_LEFT && pad_left_) ||
                    (virtual_key == VK_RIGHT && pad_right_);
  // The minimum is -32768, bit pattern 0x8000: the high bit alone.
  return down ? std::numeric_limits<std::int16_t>::min() : 0;
}

}  // namespace zb
