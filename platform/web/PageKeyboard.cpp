// Held keys from key events, gated by the page's focus.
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
  return focused_ ? held_.GetKeyState(virtual_key) : std::int16_t{0};
}

}  // namespace zb
