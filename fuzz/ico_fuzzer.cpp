// libFuzzer target for the ICO reader: any bytes are read within their size, and
// an accepted icon has one opacity byte per pixel and keeps the file unchanged.
// Seeds (fuzz/corpus/ico): ImageMagick's 4-bit 32 x 32 icon with a mask and its
// 32-bit 16 x 16 icon with alpha.
#include <cstddef>
#include <cstdint>

#include "platform/components/Exceptions.h"
#include "platform/graphics/Icon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zb::TIcon icon;
  try {
    icon.LoadFromBytes({data, size});
  } catch (const zb::EInvalidGraphic&) {
    return 0;
  }
  if (icon.Opaque().size() != static_cast<std::size_t>(icon.Width()) * icon.Height())
    __builtin_trap();
  if (icon.FileBytes().size() != size) __builtin_trap();
  return 0;
}
