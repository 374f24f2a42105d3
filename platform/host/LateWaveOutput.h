// Wave output whose device is attached after the program has started: the
// window shows first, then the sound device is opened. Sounds asked for before
// then are not played; sounds prepared before then are prepared on the device
// as it is attached, so that no sound is first converted while the game runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/services/Services.h"

namespace zb {

class TLateWaveOutput final : public IWaveOutput {
 public:
  // Takes the device and prepares on it every image prepared and not released
  // so far.
  void Attach(std::unique_ptr<IWaveOutput> output);
  bool Attached() const { return output_ != nullptr; }

  void PlaySound(const std::uint8_t* image, std::size_t size) override;
  void ReleaseSound(const std::uint8_t* image) override;
  void PrepareSound(const std::uint8_t* image, std::size_t size) override;

 private:
  struct TPending {
    const std::uint8_t* Image;
    std::size_t Size;
  };
  std::unique_ptr<IWaveOutput> output_;
  std::vector<TPending> pending_;  // prepared before the device came
};

}  // namespace zb
