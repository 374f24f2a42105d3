// Held keys from key events, a pad and a finger, gated by the page's focus.
#include "platform/web/PageKeyboard.h"

namespace zb {

void TPageKeyboard::KeyDown(int virtual_key) {
  focused_ = true;
  held_.SetKey(virtual_key, true);
}

void TPageKeyboard::SetFocused(bool focused) {
  focused_ = focused;
  if (!focused) held_.ReleaseAll();
}

std::int16_t TPageKeyboard::GetKeyState(int virtual_key) {
  if (!focused_) return 0;
  return static_cast<std::int16_t>(held_.GetKeyState(virtual_key) | pad_.GetKeyState(virtual_key) |
                                   touch_.GetKeyState(virtual_key));
}

}  // namespace zb
