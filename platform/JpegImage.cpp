// PLACEHOLDER until the JPEG reader lands.
#include "platform/JpegImage.h"

namespace zb {
// LoadFromStream takes its bytes through ReadRest, while ReadData uses ReadSizedBlock to match
// WriteData's sized block of file_; both end in LoadFromBytes, which raises EInvalidGraphic.
void TJPEGImage::LoadFromBytes(std::span<const std::uint8_t>) {
  throw EInvalidGraphic("JPEG: not built yet");
}
void TJPEGImage::LoadFromStream(TStream& s) { LoadFromBytes(ReadRest(s)); }
void TJPEGImage::SaveToStream(TStream&) const {}
void TJPEGImage::ReadData(TStream& s) { LoadFromBytes(ReadSizedBlock(s)); }
void TJPEGImage::WriteData(TStream& s) const { WriteSizedBlock(s, file_); }
void TJPEGImage::Assign(const TPersistent* source) { TGraphic::Assign(source); }
}  // namespace zb
