// The keys and the clock the game reads, from the real keyboard and clock, or,
// while a recorded game plays back, from the recording; and the way from one
// to the other, with the clock going on from where the recording left it.
#pragma once

#include <cstdint>

#include "platform/services/Services.h"

namespace zb {

class TSessionSources final : public IKeyboardState, public ITickCounter {
 public:
  // Live from the start: `keyboard` and `ticks` answer as they are.
  TSessionSources(IKeyboardState& keyboard, ITickCounter& ticks)
      : keyboard_(keyboard), ticks_(ticks) {}

  std::int16_t GetKeyState(int virtual_key) override;
  std::uint32_t GetTickCount() override;

  // From now on the keys and the tick are the played ones, the tick starting at `start`.
  void Play(std::uint32_t start);
  // While playing: the arrow keys held, and the clock moved on by `ms`.
  void SetPlayedArrows(bool left, bool right);
  void AdvancePlayed(std::uint32_t ms) { played_tick_ += ms; }
  std::uint32_t PlayedTick() const { return played_tick_; }
  bool Playing() const { return playing_; }

  // Back to the real keyboard and clock; the tick goes on from the played one.
  void GoLive();
  // The real keyboard's answer, whatever is being read meanwhile.
  std::int16_t LiveKeyState(int virtual_key) { return keyboard_.GetKeyState(virtual_key); }

 private:
  IKeyboardState& keyboard_;
  ITickCounter& ticks_;
  bool playing_ = false;
  bool left_ = false, right_ = false;
  std::uint32_t played_tick_ = 0;
  std::uint32_t offset_ = 0;  // added to the real tick once live again
};

}  // namespace zb
