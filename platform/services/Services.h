// The services the game reaches outside itself: the keyboard's key state, the
// millisecond tick counter and wave output. The host provides the real ones;
// the headless platform provides ones that tests and the replay tool drive.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zb {

// Virtual key codes the game asks about.
constexpr int VK_LEFT = 0x25;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_F9 = 0x78;

class IKeyboardState {
 public:
  virtual ~IKeyboardState() = default;
  // The key's state at this moment: the high-order bit (0x8000) is set while it is down.
  virtual std::int16_t GetKeyState(int virtual_key) = 0;
};

class ITickCounter {
 public:
  virtual ~ITickCounter() = default;
  // Milliseconds from an arbitrary start, wrapping past 2 to the 32nd.
  virtual std::uint32_t GetTickCount() = 0;
};

// Plays complete RIFF WAVE files held in memory, one sound at a time.
class IWaveOutput {
 public:
  virtual ~IWaveOutput() = default;
  // Starts the sound in `image` (`size` bytes) at once, cutting off the one
  // playing, and returns without waiting. A null image stops the sound; an
  // unplayable one plays nothing. Never fails.
  virtual void PlaySound(const std::uint8_t* image, std::size_t size) = 0;
  // The image is about to be released or changed: stop it if it is playing and
  // forget anything prepared from it.
  virtual void ReleaseSound(const std::uint8_t* image) = 0;
  // Parses and converts the image ahead of its first play, so that playing
  // later does no work but starting it. Never fails.
  virtual void PrepareSound(const std::uint8_t* image, std::size_t size) {
    (void)image;
    (void)size;
  }
};

// Wave output that plays nothing.
class TSilentWaveOutput final : public IWaveOutput {
 public:
  void PlaySound(const std::uint8_t*, std::size_t) override {}
  void ReleaseSound(const std::uint8_t*) override {}
};

}  // namespace zb
