// The asset files behind the manifest's binary values: `{keyword 'file' ...}`
// turned into the exact bytes the stored form carries, each file checked by
// decoding it with the game's own readers first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/components/Exceptions.h"
#include "platform/components/FormStream.h"
#include "platform/components/FormText.h"

namespace zb {

// An asset that cannot fill its value: a file that is missing, unreadable, of
// the wrong kind or size, a keyword the packer does not know, or wrong
// arguments. The message names the asset file where there is one.
class EAssetError : public Exception {
 public:
  using Exception::Exception;
};

// Files larger than this are refused before they are read.
constexpr std::uintmax_t kMaxAssetBytes = 16u * 1024 * 1024;

// The bytes of one source-written value, the property `record.Properties[index]`:
//
//   imagelist 'COLOURS.bmp' 'MASK.bmp' 'COUNT'   "Bitmap" of a masked TImageList
//   imagelist 'COLOURS.bmp' 'COUNT'              "Bitmap" of a list with Masked = False
//       COUNT pictures side by side, each the list's Width by Height (from the
//       properties before it, 16 when absent); a mask black where opaque and
//       white where transparent. Gives the image-list stream.
//   bitmap 'FILE.bmp' 'WxH'                      "Bitmap.Data": 4-byte length, the BMP file
//   jpeg 'FILE.jpg' 'WxH' ['progressive']        "Picture.Data": "TJPEGImage", 4-byte
//                                                 length, the JPEG file
//   icon 'FILE.ico' 'WxH'                        "Icon.Data": the ICO file
//   wave 'FILE.wav' 'mono 16-bit 22050Hz'        "Wave.Data": the wave file
//
// File names are relative to `asset_dir`; absolute names and names that leave
// the folder are refused. Raises EAssetError.
std::vector<std::uint8_t> ResolveAssetSource(const TBinarySourceRequest& request,
                                             const TComponentRecord& record, std::size_t index,
                                             const std::filesystem::path& asset_dir);

// The file `name` inside `asset_dir`, read whole, after the checks above.
// Raises EAssetError.
std::vector<std::uint8_t> ReadAssetFile(const std::filesystem::path& asset_dir,
                                        const std::string& name);

}  // namespace zb
