// libFuzzer target for the JPEG reader: libjpeg's errors and warnings must come
// back as EInvalidGraphic, never end the process, and an accepted picture is
// within the size limits. Seeds (fuzz/corpus/jpeg): 16 x 16 files written by
// cjpeg, baseline, progressive with full chroma, and grey.
#include <cstddef>
#include <cstdint>

#include "platform/components/Exceptions.h"
#include "platform/graphics/JpegImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zb::TJPEGImage jpeg;
  try {
    jpeg.LoadFromBytes({data, size});
  } catch (const zb::EInvalidGraphic&) {
    return 0;
  }
  if (jpeg.Width() > zb::kMaxJpegSide || jpeg.Height() > zb::kMaxJpegSide) __builtin_trap();
  if (jpeg.Components() != 1 && jpeg.Components() != 3) __builtin_trap();
  return 0;
}
