// Bitmaps: size, change notification, transparent colour, assignment, BMP data.
#include "platform/graphics/Bitmap.h"

#include "platform/graphics/BmpFormat.h"

namespace zb {

// Holds a pixel surface together with the canvas that draws on it, and sends both canvas drawing
// and replacement of the whole picture to Changed. The canvas is bound to this surface, so new
// pixels are assigned into it. Both ways of loading end in LoadFromBytes, and WriteData wraps the
// file made by SaveToStream in a length-prefixed block.
TBitmap::TBitmap() : canvas_(surface_) {
  canvas_.OnChange = [this](const TRect&) { Changed(); };
}

TBitmap::TBitmap(int width, int height, TColor fill) : TBitmap() {
  surface_.Resize(width, height, fill);
}

void TBitmap::SetSize(int width, int height) {
  if (width == Width() && height == Height()) return;  // not a resize: no change
  surface_.Resize(width, height, clWhite);
  Changed();
}

TColor TBitmap::TransparentColor() const {
  if (transparent_color_ != clDefault) return transparent_color_ & kColorMask;
  if (Monochrome()) return clWhite;
  // Without pixels there is no bottom-left one: the row asked for below would be -1.
  if (surface_.Empty()) return clDefault;
  return surface_.At(0, surface_.Height() - 1);
}

void TBitmap::Assign(const TPersistent* source) {
  if (source == nullptr) {
    surface_.Resize(0, 0);
    palette_.clear();
    Changed();
    return;
  }
  if (source == this) {  // the same picture: nothing to copy, but still a change
    Changed();
    return;
  }
  // Tested before TGraphic, since a bitmap is one too and would otherwise lose its pixel format,
  // palette and transparent colour.
  if (const auto* b = dynamic_cast<const TBitmap*>(source)) {
    surface_ = b->surface_;
    pixel_format_ = b->pixel_format_;
    palette_ = b->palette_;
    transparent_color_ = b->transparent_color_;
    Changed();
    return;
  }
  // Any other picture gives only its pixels, which will be saved with 24 bits; the transparent
  // colour set here stays.
  if (const auto* g = dynamic_cast<const TGraphic*>(source)) {
    surface_ = g->Surface();
    pixel_format_ = pf24bit;
    palette_.clear();
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

void TBitmap::LoadFromBytes(std::span<const std::uint8_t> bytes) {
  // Decoding finishes before any member changes, so a file that fails leaves the bitmap as it was.
  TBmpImage image = DecodeBmp(bytes);
  switch (image.BitsPerPixel) {
    case 1:
      pixel_format_ = pf1bit;
      break;
    case 4:
      pixel_format_ = pf4bit;
      break;
    case 8:
      pixel_format_ = pf8bit;
      break;
    case 32:
      pixel_format_ = pf32bit;
      break;
    default:
      pixel_format_ = pf24bit;
      break;
  }
  palette_ = std::move(image.Palette);
  surface_ = std::move(image.Pixels);
  Changed();
}

void TBitmap::LoadFromStream(TStream& stream) {
  LoadFromBytes(ReadRest(stream));
}

namespace {
int BitsOf(TPixelFormat f) {
  switch (f) {
    case pf1bit:
      return 1;
    case pf4bit:
      return 4;
    case pf8bit:
      return 8;
    case pf32bit:
      return 32;
    case pf24bit:
      break;
  }
  return 24;
}
}  // namespace

void TBitmap::SaveToStream(TStream& stream) const {
  // EncodeBmp refuses an empty picture. Writing nothing gives WriteData a block of length 0, which
  // ReadData turns back into an empty bitmap.
  if (surface_.Empty()) return;
  const std::vector<std::uint8_t> file = EncodeBmp(surface_, BitsOf(pixel_format_), palette_);
  stream.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
}

void TBitmap::ReadData(TStream& stream) {
  const std::vector<std::uint8_t> bytes = ReadSizedBlock(stream);
  if (bytes.empty()) {
    Assign(nullptr);
    return;
  }
  LoadFromBytes(bytes);
}

void TBitmap::WriteData(TStream& stream) const {
  TMemoryStream file;
  SaveToStream(file);
  WriteSizedBlock(stream, file.Bytes());
}

}  // namespace zb
