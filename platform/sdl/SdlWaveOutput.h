// TSdlWaveOutput: the game's wave output on SDL2's audio, the device open only
// while there is something to play (see platform/host/DeviceWaveOutput.h).
#pragma once

#include <functional>

#include "platform/host/DeviceWaveOutput.h"

namespace zb {

class TSdlWaveOutput final : public TDeviceWaveOutput {
 public:
  TSdlWaveOutput() : TSdlWaveOutput(TOptions{}) {}
  // `no_device` is called once, from the output's thread, when no device can
  // be opened: the game then plays silently.
  explicit TSdlWaveOutput(const TOptions& options, std::function<void()> no_device = {});
};

}  // namespace zb
