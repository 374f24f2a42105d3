// PLACEHOLDER until the image-list stream lands.
#include "platform/ImageListStream.h"

#include "platform/Exceptions.h"

namespace zb {
void ReadImageListStream(TImageList&, std::span<const std::uint8_t>) {
  throw EInvalidGraphic("Image list: not built yet");
}
std::vector<std::uint8_t> WriteImageListStream(const TImageList&) {
  throw EInvalidGraphic("Image list: not built yet");
}
}  // namespace zb
