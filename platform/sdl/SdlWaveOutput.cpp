// Wave output on SDL2 audio: the device opened once with a small buffer, a mixer
// callback that plays one prepared sound, and the cache of prepared sounds.
#include "platform/sdl/SdlWaveOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/services/WaveFormat.h"

namespace zb {

namespace {

// Longer sounds are not played: this bounds what one image can make us allocate.
constexpr std::size_t kMaxSoundSeconds = 600;

}  // namespace

TSdlWaveOutput::TSdlWaveOutput(const TOptions& options) {
  // Leave SIGINT and SIGTERM to the program: SDL would otherwise swallow them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  audio_started_ = true;

  SDL_AudioSpec want{};
  want.freq = options.SampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(options.BufferFrames);
  want.callback = &TSdlWaveOutput::Mix;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our format to the device's behind the callback.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return;  // no device: play silently
  rate_ = want.freq;
  SDL_PauseAudioDevice(device_, 0);
}

TSdlWaveOutput::~TSdlWaveOutput() {
  if (device_ != 0) {
    SDL_LockAudioDevice(device_);
    playing_ = nullptr;
    SDL_UnlockAudioDevice(device_);
    SDL_CloseAudioDevice(device_);
  }
  if (audio_started_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();  // free SDL's own state once nothing of it is left
  }
}

void TSdlWaveOutput::Mix(void* self, std::uint8_t* stream, int len) {
  auto& out = *static_cast<TSdlWaveOutput*>(self);
  const std::size_t bytes = len > 0 ? static_cast<std::size_t>(len) : 0;
  std::size_t done = 0;
  if (out.playing_ != nullptr) {
    const std::size_t samples =
        std::min(bytes / sizeof(std::int16_t), out.playing_->size() - out.position_);
    done = samples * sizeof(std::int16_t);
    std::memcpy(stream, out.playing_->data() + out.position_, done);
    out.position_ += samples;
    if (out.position_ >= out.playing_->size()) out.playing_ = nullptr;
  }
  std::memset(stream + done, 0, bytes - done);  // silence after the sound
}

TSdlWaveOutput::TPcm TSdlWaveOutput::Convert(const std::uint8_t* image, std::size_t size) const {
  try {
    const TWaveSound sound = ParseWave({image, size});
    if (sound.Frames() / static_cast<std::size_t>(sound.Format.SampleRate) >= kMaxSoundSeconds)
      return {};
    return DecodeToStereo16(sound, rate_);
  } catch (const std::exception&) {
    return {};  // unplayable: nothing is played, as the caller expects
  }
}

const TSdlWaveOutput::TPcm& TSdlWaveOutput::Prepared(const std::uint8_t* image, std::size_t size) {
  const TKey key{image, size};
  auto it = cache_.find(key);
  if (it == cache_.end()) it = cache_.emplace(key, Convert(image, size)).first;
  return it->second;
}

void TSdlWaveOutput::PrepareSound(const std::uint8_t* image, std::size_t size) {
  if (device_ != 0 && image != nullptr) Prepared(image, size);
}

void TSdlWaveOutput::PlaySound(const std::uint8_t* image, std::size_t size) {
  if (device_ == 0) return;
  const TPcm* sound = image != nullptr ? &Prepared(image, size) : nullptr;
  SDL_LockAudioDevice(device_);
  playing_ = sound != nullptr && !sound->empty() ? sound : nullptr;
  position_ = 0;
  SDL_UnlockAudioDevice(device_);
}

void TSdlWaveOutput::ReleaseSound(const std::uint8_t* image) {
  if (device_ == 0 || image == nullptr) return;
  auto first = cache_.lower_bound(TKey{image, 0});
  auto last = first;
  while (last != cache_.end() && last->first.first == image) ++last;
  if (first == last) return;
  SDL_LockAudioDevice(device_);
  for (auto it = first; it != last; ++it)
    if (playing_ == &it->second) playing_ = nullptr;
  SDL_UnlockAudioDevice(device_);
  cache_.erase(first, last);
}

bool TSdlWaveOutput::Playing() const {
  if (device_ == 0) return false;
  SDL_LockAudioDevice(device_);
  const bool playing = playing_ != nullptr;
  SDL_UnlockAudioDevice(device_);
  return playing;
}

}  // namespace zb
