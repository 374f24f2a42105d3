// PLACEHOLDER until the BMP reader lands: refuses every file.
#include "platform/BmpFormat.h"

#include "platform/Exceptions.h"

namespace zb {
TBmpImage DecodeBmp(std::span<const std::uint8_t>) { throw EInvalidGraphic("BMP: not built yet"); }
std::vector<std::uint8_t> EncodeBmp(const TPixelSurface&, int, const std::vector<TColor>&) {
  throw EInvalidGraphic("BMP: not built yet");
}
}  // namespace zb
