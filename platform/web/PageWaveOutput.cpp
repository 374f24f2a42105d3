// Preparing wave images for the page's audio, and playing them one at a time.
#include "platform/web/PageWaveOutput.h"

#include <exception>
#include <vector>

#include "platform/services/WaveFormat.h"

namespace zb {

namespace {

// Longer sounds are not played: this bounds what one image can make us allocate.
constexpr std::size_t kMaxSoundSeconds = 600;
// Maps -32768 to exactly -1 and 32767 to just under 1, so every sample stays in the range Load
// takes.
constexpr float kSampleScale = 1.0f / 32768.0f;

}  // namespace

// The key is the image's address and size, not its bytes, so an image must be released before its
// memory is reused for another sound, or the old sound is found.
int TPageWaveOutput::Prepared(const std::uint8_t* image, std::size_t size) {
  const TKey key{image, size};
  if (const auto it = ids_.find(key); it != ids_.end()) return it->second;
  int id = -1;
  try {
    const TWaveSound sound = ParseWave({image, size});
    const int own_rate = sound.Format.SampleRate;
    const int rate =
        own_rate >= kMinBufferRate && own_rate <= kMaxBufferRate ? own_rate : kFallbackRate;
    // The division drops part seconds: at 22050 Hz, 13,230,000 frames give 600 and are refused,
    // while one frame fewer gives 599 and passes.
    if (sound.Frames() > 0 &&
        sound.Frames() / static_cast<std::size_t>(own_rate) < kMaxSoundSeconds) {
      const std::vector<std::int16_t> stereo = DecodeToStereo16(sound, rate);
      const std::size_t frames = stereo.size() / 2;
      std::vector<float> left(frames), right(frames);
      for (std::size_t i = 0; i < frames; ++i) {
        left[i] = static_cast<float>(stereo[2 * i]) * kSampleScale;
        right[i] = static_cast<float>(stereo[2 * i + 1]) * kSampleScale;
      }
      // If Load throws, this number stays used up and the catch sets id back to -1.
      id = next_id_++;
      audio_.Load(id, rate, left.data(), right.data(), frames);
    }
  } catch (const std::exception&) {
    id = -1;  // unplayable: nothing is played, as the caller expects
  }
  ids_.emplace(key, id);
  return id;
}

void TPageWaveOutput::PrepareSound(const std::uint8_t* image, std::size_t size) {
  if (image != nullptr) Prepared(image, size);
}

void TPageWaveOutput::PlaySound(const std::uint8_t* image, std::size_t size) {
  const int id = image != nullptr ? Prepared(image, size) : -1;
  if (id < 0) {
    // playing_ keeps the last sound started even after it has run out, so Stop may come when all
    // is quiet.
    if (playing_ >= 0) audio_.Stop();
    playing_ = -1;
    return;
  }
  audio_.Play(id);
  playing_ = id;
}

void TPageWaveOutput::ReleaseSound(const std::uint8_t* image) {
  if (image == nullptr) return;
  // Keys sort by address, then size, so this finds the image's first entry and the loop drops it
  // under every size it was prepared with.
  auto it = ids_.lower_bound(TKey{image, 0});
  while (it != ids_.end() && it->first.first == image) {
    if (it->second >= 0) {
      if (it->second == playing_) {
        audio_.Stop();
        playing_ = -1;
      }
      audio_.Unload(it->second);
    }
    it = ids_.erase(it);
  }
}

int TPageWaveOutput::IdOf(const std::uint8_t* image, std::size_t size) const {
  const auto it = ids_.find(TKey{image, size});
  return it != ids_.end() ? it->second : -1;
}

}  // namespace zb
