// The recording wave output: keeps each started sound's image and size.
#include "platform/headless/RecordingWaveOutput.h"

namespace zb {

void TRecordingWaveOutput::PlaySound(const std::uint8_t* image, std::size_t size) {
  played_.push_back(TPlayedSound{image, size});
}

void TRecordingWaveOutput::ReleaseSound(const std::uint8_t* image) {
  released_.push_back(image);
}

void TRecordingWaveOutput::PrepareSound(const std::uint8_t* image, std::size_t size) {
  prepared_.push_back(TPlayedSound{image, size});
}

}  // namespace zb
