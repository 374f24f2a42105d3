// A sound device as the wave output sees it: 16-bit stereo PCM at a chosen
// rate, each buffer pulled from a mixer on the device's own thread while it is
// open. Opening it starts its driver where that is not running yet; resting
// lets the driver go (with whatever threads it keeps) until the next opening.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zb {

class IPcmDevice {
 public:
  // Fills `frames` interleaved stereo frames at `out`; called on the device's thread.
  using TMixer = std::function<void(std::int16_t* out, std::size_t frames)>;

  virtual ~IPcmDevice() = default;
  // Opens the default device at `rate` with buffers of `buffer_frames`, and
  // pulls from `mixer` until Close. Returns false when there is no device.
  virtual bool Open(int rate, int buffer_frames, TMixer mixer) = 0;
  // Stops pulling and closes the device: no mixer call runs after it returns.
  virtual void Close() = 0;
  // The open device stopped by itself (unplugged, its sound server gone).
  virtual bool Stopped() = 0;
  // With the device closed: lets the driver go until the next Open.
  virtual void Rest() = 0;
};

}  // namespace zb
