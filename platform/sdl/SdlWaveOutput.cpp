// The device-driven wave output on an SDL device.
#include "platform/sdl/SdlWaveOutput.h"

#include <memory>
#include <utility>

#include "platform/sdl/SdlPcmDevice.h"

namespace zb {

TSdlWaveOutput::TSdlWaveOutput(const TOptions& options, std::function<void()> no_device)
    : TDeviceWaveOutput(std::make_unique<TSdlPcmDevice>(), options, std::move(no_device)) {}

}  // namespace zb
