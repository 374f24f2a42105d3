// Wave output whose device is attached after the program has started: the
// window shows first, then the sound device is opened. Sounds asked for before
// then are not played; nothing else changes for the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/Services.h"

namespace zb {

class TLateWaveOutput final : public IWaveOutput {
 public:
  void Attach(std::unique_ptr<IWaveOutput> output) { output_ = std::move(output); }
  bool Attached() const { return output_ != nullptr; }

  void PlaySound(const std::uint8_t* image, std::size_t size) override {
    if (output_) output_->PlaySound(image, size);
  }
  void ReleaseSound(const std::uint8_t* image) override {
    if (output_) output_->ReleaseSound(image);
  }

 private:
  std::unique_ptr<IWaveOutput> output_;
};

}  // namespace zb
