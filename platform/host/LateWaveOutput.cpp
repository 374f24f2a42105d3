// The late wave output: forwards to the device once it is attached, and keeps
// the images prepared until then.
#include "platform/host/LateWaveOutput.h"

#include <algorithm>
#include <utility>

namespace zb {

void TLateWaveOutput::Attach(std::unique_ptr<IWaveOutput> output) {
  output_ = std::move(output);
  if (!output_) return;
  for (const TPending& p : pending_) output_->PrepareSound(p.Image, p.Size);
  pending_.clear();
}

void TLateWaveOutput::PlaySound(const std::uint8_t* image, std::size_t size) {
  if (output_) output_->PlaySound(image, size);
}

void TLateWaveOutput::ReleaseSound(const std::uint8_t* image) {
  if (output_) {
    output_->ReleaseSound(image);
    return;
  }
  std::erase_if(pending_, [image](const TPending& p) { return p.Image == image; });
}

void TLateWaveOutput::PrepareSound(const std::uint8_t* image, std::size_t size) {
  if (output_) {
    output_->PrepareSound(image, size);
    return;
  }
  if (image == nullptr) return;
  ReleaseSound(image);  // the newest size of an image is the one that counts
  pending_.push_back(TPending{image, size});
}

}  // namespace zb
