// SDL_OpenAudioDevice with a callback that pulls from the wave output's mixer.
#include "platform/sdl/SdlPcmDevice.h"

#include <SDL.h>

#include <utility>

#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/SdlSubsystems.h"

namespace zb {

namespace {

// SDL, there once StartSdlSubsystems has succeeded: every call below follows one.
const TSdl& Api() {
  return *Sdl();
}

}  // namespace

TSdlPcmDevice::~TSdlPcmDevice() {
  Close();
  Rest();
}

bool TSdlPcmDevice::Open(int rate, int buffer_frames, TMixer mixer) {
  Close();
  if (!audio_started_) {
    if (!StartSdlSubsystems(SDL_INIT_AUDIO)) return false;
    audio_started_ = true;
  }
  mixer_ = std::move(mixer);
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(buffer_frames);
  want.callback = &TSdlPcmDevice::Pull;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our format to the device's behind the callback.
  device_ = Api().SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  Api().SDL_PauseAudioDevice(device_, 0);
  return true;
}

void TSdlPcmDevice::Close() {
  if (device_ == 0) return;
  Api().SDL_CloseAudioDevice(device_);  // waits for the device's thread to end
  device_ = 0;
}

bool TSdlPcmDevice::Stopped() {
  return device_ != 0 && Api().SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void TSdlPcmDevice::Rest() {
  Close();
  if (!audio_started_) return;
  StopSdlSubsystems(SDL_INIT_AUDIO);
  audio_started_ = false;
}

void TSdlPcmDevice::Pull(void* self, std::uint8_t* stream, int len) {
  auto& device = *static_cast<TSdlPcmDevice*>(self);
  const std::size_t frames = len > 0 ? static_cast<std::size_t>(len) / 4 : 0;
  device.mixer_(reinterpret_cast<std::int16_t*>(stream), frames);
}

}  // namespace zb
