// TSdlWaveOutput: the game's wave output on an SDL2 audio device, one sound at a
// time, each image parsed and converted once and kept until it is released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/services/Services.h"

namespace zb {

class TSdlWaveOutput final : public IWaveOutput {
 public:
  struct TOptions {
    int SampleRate = 22050;  // the rate the game's sounds are recorded at: no resampling
    int BufferFrames = 256;  // about 12 ms a buffer, so a sound starts well within 25 ms
  };

  // Starts SDL's audio (and nothing else of SDL) and opens the default device.
  // Without a device every call is silent.
  TSdlWaveOutput() : TSdlWaveOutput(TOptions{}) {}
  explicit TSdlWaveOutput(const TOptions& options);
  // Stops the sound and closes the device.
  ~TSdlWaveOutput() override;
  TSdlWaveOutput(const TSdlWaveOutput&) = delete;
  TSdlWaveOutput& operator=(const TSdlWaveOutput&) = delete;

  // The newest sound cuts off the one playing; a null or unplayable image only
  // stops it. Returns at once.
  void PlaySound(const std::uint8_t* image, std::size_t size) override;
  void ReleaseSound(const std::uint8_t* image) override;
  // Parses and converts the image now, so that its first PlaySound has nothing
  // left to do.
  void PrepareSound(const std::uint8_t* image, std::size_t size) override;

  bool IsOpen() const { return device_ != 0; }
  // A sound is still being handed to the device.
  bool Playing() const;
  // Images parsed and kept (unplayable ones included, so that they are not parsed again).
  std::size_t CachedSounds() const { return cache_.size(); }

 private:
  using TKey = std::pair<const std::uint8_t*, std::size_t>;
  using TPcm = std::vector<std::int16_t>;  // interleaved stereo at the device rate

  const TPcm& Prepared(const std::uint8_t* image, std::size_t size);
  TPcm Convert(const std::uint8_t* image, std::size_t size) const;
  static void Mix(void* self, std::uint8_t* stream, int len);

  bool audio_started_ = false;
  std::uint32_t device_ = 0;  // 0: no device, play silently
  int rate_ = 0;
  std::map<TKey, TPcm> cache_;  // nodes stay in place while the mixer reads one
  // Read and written by the mixer: change only with the device locked.
  const TPcm* playing_ = nullptr;
  std::size_t position_ = 0;  // samples of `playing_` already handed out
};

}  // namespace zb
