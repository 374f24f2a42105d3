// libFuzzer target for the image-list stream: any bytes are read within their
// size; a stream it accepts is written, and that is read and written again to the
// same bytes. Seeds (fuzz/corpus/imagelist): a masked, an unmasked and an empty
// list, laid out byte by byte by a short script in the stored lists' layout.
#include <cstddef>
#include <cstdint>

#include "platform/components/Exceptions.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/ImageListStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zb::TImageList list(nullptr);
  try {
    zb::ReadImageListStream(list, {data, size});
  } catch (const zb::EInvalidGraphic&) {
    return 0;
  }
  const std::vector<std::uint8_t> first = zb::WriteImageListStream(list);
  zb::TImageList again(nullptr);
  zb::ReadImageListStream(again, first);
  if (again.Count() != list.Count() || again.Masked() != list.Masked()) __builtin_trap();
  if (zb::WriteImageListStream(again) != first) __builtin_trap();
  return 0;
}
