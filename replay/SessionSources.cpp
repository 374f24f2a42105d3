// Played or live keys and ticks.
#include "replay/SessionSources.h"

#include <limits>

namespace zb {

// Answers key and tick reads from the played values while playing, else from the real services.
std::int16_t TSessionSources::GetKeyState(int virtual_key) {
  if (!playing_) return keyboard_.GetKeyState(virtual_key);
  const bool down = (virtual_key == VK_LEFT && left_) || (virtual_key == VK_RIGHT && right_);
  // The smallest 16-bit value is 0x8000, the held-down bit alone.
  return down ? std::numeric_limits<std::int16_t>::min() : 0;
}

std::uint32_t TSessionSources::GetTickCount() {
  if (playing_) return played_tick_;
  return ticks_.GetTickCount() + offset_;  // wraps as the real counter does
}

void TSessionSources::Play(std::uint32_t start) {
  playing_ = true;
  played_tick_ = start;
  left_ = right_ = false;
}

void TSessionSources::SetPlayedArrows(bool left, bool right) {
  left_ = left;
  right_ = right;
}

void TSessionSources::GoLive() {
  if (!playing_) return;
  playing_ = false;
  // Played 5000 and real 1200 give 3800, so ticks continue from 5000; unsigned wrap covers a
  // larger real tick.
  offset_ = played_tick_ - ticks_.GetTickCount();
}

}  // namespace zb
