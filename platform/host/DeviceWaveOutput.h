// The game's wave output on a sound device that is open only while it has
// something to play: a sound opens it, it closes once quiet for a moment, and
// its driver rests once quiet for longer, so that the title and game-over
// screens wake no thread at all. A device that is missing or goes away leaves
// the game silent, and is tried again at a later sound. One sound at a time:
// the newest cuts off the one playing; each image is parsed and converted
// once and kept until it is released. Opening and closing happen on a thread
// of the output's own, never in the caller's frame.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/host/PcmDevice.h"
#include "platform/services/Services.h"

namespace zb {

class TDeviceWaveOutput : public IWaveOutput {
 public:
  using TClock = std::chrono::steady_clock;
  struct TOptions {
    int SampleRate = 22050;  // the rate the game's sounds are recorded at: no resampling
    int BufferFrames = 256;  // about 12 ms a buffer, so a sound starts well within 25 ms
    // The device closes once no sound has played for this long (a run of
    // sounds keeps it open), and its driver rests once quiet for this long.
    std::chrono::milliseconds CloseAfter{150};
    std::chrono::milliseconds RestAfter{3000};
    // A device that could not be opened, or went away, is tried again at the
    // first sound this long after.
    std::chrono::milliseconds RetryAfter{2000};
  };

  // `no_device` is called once, on the output's thread, the first time no
  // device can be opened.
  explicit TDeviceWaveOutput(std::unique_ptr<IPcmDevice> device)
      : TDeviceWaveOutput(std::move(device), TOptions{}) {}
  TDeviceWaveOutput(std::unique_ptr<IPcmDevice> device, const TOptions& options,
                    std::function<void()> no_device = {});
  // Stops the sound, closes the device and lets its driver go.
  ~TDeviceWaveOutput() override;
  TDeviceWaveOutput(const TDeviceWaveOutput&) = delete;
  TDeviceWaveOutput& operator=(const TDeviceWaveOutput&) = delete;

  // The newest sound cuts off the one playing; a null or unplayable image only
  // stops it. Returns at once: the device opens meanwhile if it is closed.
  void PlaySound(const std::uint8_t* image, std::size_t size) override;
  void ReleaseSound(const std::uint8_t* image) override;
  // Parses and converts the image now, so that its first PlaySound has nothing
  // left to do.
  void PrepareSound(const std::uint8_t* image, std::size_t size) override;

  // The device is open now.
  bool IsOpen() const;
  // A sound is still being handed to the device (or waits for it to open).
  bool Playing() const;
  // Images parsed and kept (unplayable ones included, so that they are not parsed again).
  std::size_t CachedSounds() const { return cache_.size(); }

 private:
  using TKey = std::pair<const std::uint8_t*, std::size_t>;
  using TPcm = std::vector<std::int16_t>;  // interleaved stereo at the output's rate

  const TPcm& Prepared(const std::uint8_t* image, std::size_t size);
  TPcm Convert(const std::uint8_t* image, std::size_t size) const;
  // The device's thread: hands out the sound playing, then silence.
  void Mix(std::int16_t* out, std::size_t frames);
  // The output's thread: opens, closes and rests the device as sounds come and go.
  void Run();
  // Calls `step` on the device with the lock let go (the mixer takes it).
  template <class F>
  void Unlocked(std::unique_lock<std::mutex>& lock, F step);

  const std::unique_ptr<IPcmDevice> device_;
  const TOptions options_;
  std::function<void()> no_device_;
  std::map<TKey, TPcm> cache_;  // the caller's thread only; nodes stay put while mixed

  mutable std::mutex mutex_;  // guards everything below
  std::condition_variable wake_;
  const TPcm* playing_ = nullptr;
  std::size_t position_ = 0;          // samples of `playing_` already handed out
  TClock::time_point quiet_since_{};  // when the last sound ended or was stopped
  TClock::time_point must_end_by_{};  // the sound playing is over by then on a working device
  std::optional<TClock::time_point> failed_at_;  // the last time no device could be had
  bool want_open_ = false;
  bool open_ = false;
  bool driver_up_ = false;
  bool told_no_device_ = false;
  bool stop_ = false;
  std::thread thread_;  // started with the first sound
};

}  // namespace zb
