// The sound device on SDL2's audio: the default output device opened for
// 16-bit stereo at the game's rate (SDL converts to the device's own format
// behind the mixer), SDL's audio started with the first opening and stopped
// when the device rests, so that no thread of SDL's runs meanwhile.
#pragma once

#include <cstdint>

#include "platform/host/PcmDevice.h"

namespace zb {

class TSdlPcmDevice final : public IPcmDevice {
 public:
  TSdlPcmDevice() = default;
  ~TSdlPcmDevice() override;
  TSdlPcmDevice(const TSdlPcmDevice&) = delete;
  TSdlPcmDevice& operator=(const TSdlPcmDevice&) = delete;

  bool Open(int rate, int buffer_frames, TMixer mixer) override;
  void Close() override;
  bool Stopped() override;
  void Rest() override;

 private:
  static void Pull(void* self, std::uint8_t* stream, int len);

  TMixer mixer_;
  std::uint32_t device_ = 0;  // 0: closed
  bool audio_started_ = false;
};

}  // namespace zb
