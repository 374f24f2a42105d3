// Passing reads and sounds on, noting them.
#include "replay/ServiceTaps.h"

namespace zb {

// Passes the game's calls on to the real services with their answers unchanged, keeping a note of
// each for the recorder to collect.
std::int16_t TServiceTaps::GetKeyState(int virtual_key) {
  const std::int16_t state = keyboard_.GetKeyState(virtual_key);
  // The high bit means held down; the toggle bit is ignored.
  const bool down = (state & 0x8000) != 0;
  if (virtual_key == VK_LEFT) left_ = down;
  if (virtual_key == VK_RIGHT) right_ = down;
  return state;
}

std::uint32_t TServiceTaps::GetTickCount() {
  const std::uint32_t now = ticks_.GetTickCount();
  tick_ = now;
  return now;
}

void TServiceTaps::PlaySound(const std::uint8_t* image, std::size_t size) {
  sounds_.push_back(image);
  wave_.PlaySound(image, size);
}

}  // namespace zb
