// libFuzzer target for the BMP reader: any bytes are decoded within their size;
// what it accepts is written again at the same depth and must read back the same.
// Seeds (fuzz/corpus/bmp): small files written by ImageMagick at 1, 4, 8 (also
// with the 12-byte header), 24 and 32 bits (also with bit fields), and a
// hand-made top-down 24-bit file.
#include <cstddef>
#include <cstdint>

#include "platform/components/Exceptions.h"
#include "platform/graphics/BmpFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zb::TBmpImage image;
  try {
    image = zb::DecodeBmp({data, size});
  } catch (const zb::EInvalidGraphic&) {
    return 0;
  }
  if (image.FileSize > size) __builtin_trap();
  const std::vector<std::uint8_t> again =
      zb::EncodeBmp(image.Pixels, image.BitsPerPixel, image.Palette);
  const zb::TBmpImage back = zb::DecodeBmp(again);
  // Every pixel is a palette colour (or a true colour), so nothing is lost.
  const zb::TPixelSurface& a = image.Pixels;
  const zb::TPixelSurface& b = back.Pixels;
  if (a.Width() != b.Width() || a.Height() != b.Height()) __builtin_trap();
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.At(x, y) != b.At(x, y)) __builtin_trap();
  return 0;
}
