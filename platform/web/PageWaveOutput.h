// Wave output for the page: each image parsed and converted once, by the same
// reader as on the desktop, into float channels that the browser's audio keeps
// as a buffer; one sound at a time, the newest cutting off the one playing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/services/Services.h"

namespace zb {

// The browser's audio, seen from the game's side.
class IPageAudio {
 public:
  virtual ~IPageAudio() = default;
  // Keeps sound `id`: `frames` frames at `rate` frames a second, one array of
  // samples from -1 to 1 for each of the two channels.
  virtual void Load(int id, int rate, const float* left, const float* right,
                    std::size_t frames) = 0;
  // Starts sound `id` at once, cutting off the one playing.
  virtual void Play(int id) = 0;
  // Stops the sound playing, if any.
  virtual void Stop() = 0;
  // Forgets sound `id`.
  virtual void Unload(int id) = 0;
};

class TPageWaveOutput final : public IWaveOutput {
 public:
  // Rates the browser's audio buffers take as they are; others are converted to kFallbackRate.
  static constexpr int kMinBufferRate = 8000;
  static constexpr int kMaxBufferRate = 96000;
  static constexpr int kFallbackRate = 44100;

  // `audio` must outlive the output.
  explicit TPageWaveOutput(IPageAudio& audio) : audio_(audio) {}

  // The newest sound cuts off the one playing; a null or unplayable image only stops it.
  void PlaySound(const std::uint8_t* image, std::size_t size) override;
  void ReleaseSound(const std::uint8_t* image) override;
  // Parses and converts the image and hands it to the audio, once.
  void PrepareSound(const std::uint8_t* image, std::size_t size) override;

  // The audio's number for a prepared image, or -1 (none, or unplayable).
  int IdOf(const std::uint8_t* image, std::size_t size) const;

 private:
  using TKey = std::pair<const std::uint8_t*, std::size_t>;
  int Prepared(const std::uint8_t* image, std::size_t size);

  IPageAudio& audio_;
  std::map<TKey, int> ids_;  // -1 for an unplayable image, so it is not parsed again
  int next_id_ = 0;
  int playing_ = -1;
};

}  // namespace zb
