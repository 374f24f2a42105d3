// The held-keys keyboard: key state with the high-order bit for a held key.
#include "platform/headless/HeldKeys.h"

namespace zb {

std::int16_t THeldKeys::GetKeyState(int virtual_key) {
  return IsHeld(virtual_key) ? static_cast<std::int16_t>(-0x8000) : std::int16_t{0};
}

void THeldKeys::SetKey(int virtual_key, bool down) {
  if (down) {
    held_.insert(virtual_key);
  } else {
    held_.erase(virtual_key);
  }
}

void THeldKeys::SetArrows(bool left, bool right) {
  SetKey(VK_LEFT, left);
  SetKey(VK_RIGHT, right);
}

}  // namespace zb
