// What the game reads and plays, noted on the way: the arrow keys as its key
// reads saw them, the last tick it read, and the sounds it started. The
// recorder writes a game down from these.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/services/Services.h"

namespace zb {

class TServiceTaps final : public IKeyboardState, public ITickCounter, public IWaveOutput {
 public:
  TServiceTaps(IKeyboardState& keyboard, ITickCounter& ticks, IWaveOutput& wave)
      : keyboard_(keyboard), ticks_(ticks), wave_(wave) {}

  std::int16_t GetKeyState(int virtual_key) override;
  std::uint32_t GetTickCount() override;
  void PlaySound(const std::uint8_t* image, std::size_t size) override;
  void ReleaseSound(const std::uint8_t* image) override { wave_.ReleaseSound(image); }
  void PrepareSound(const std::uint8_t* image, std::size_t size) override {
    wave_.PrepareSound(image, size);
  }

  // The state each arrow key had when last read (not down before any read).
  bool LeftSeen() const { return left_; }
  bool RightSeen() const { return right_; }
  // The tick read since the last TakeTick, if any; forgets it.
  std::optional<std::uint32_t> TakeTick() { return std::exchange(tick_, std::nullopt); }
  // The images of the sounds started since the last TakeSounds, oldest first.
  std::vector<const std::uint8_t*> TakeSounds() { return std::exchange(sounds_, {}); }

 private:
  IKeyboardState& keyboard_;
  ITickCounter& ticks_;
  IWaveOutput& wave_;
  bool left_ = false, right_ = false;
  std::optional<std::uint32_t> tick_;
  std::vector<const std::uint8_t*> sounds_;
};

}  // namespace zb
