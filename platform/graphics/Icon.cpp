// The window icon: an ICO file's directory read, one BMP-style image taken (the
// 32 x 32 one, else the first), its colours and its mask or alpha decoded with
// every offset checked against the file and the image's own extent.
#include "platform/graphics/Icon.h"

#include <string>

#include "platform/components/Exceptions.h"
#include "platform/graphics/BmpFormat.h"

namespace zb {

namespace {

// Turns the bytes of an ICO file into pixels and one opacity byte per pixel. Loading picks one
// directory entry, rebuilds its image as a BMP file for the shared decoder, then fills the opacity
// from the alpha bytes or the one-bit mask. A decoding failure throws before the icon's fields are
// touched; success replaces file bytes, pixels and opacity together and then calls Changed. Saving
// writes the kept bytes back, so nothing is encoded.
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoSize = 40;
constexpr int kPreferredSide = 32;

[[noreturn]] void Fail(const std::string& what) {
  throw EInvalidGraphic("ICO: " + what);
}

std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return U16(b, at) | (std::uint32_t{U16(b, at + 2)} << 16);
}

// The bytes of the chosen image: the 32 x 32 entry, else the first.
std::span<const std::uint8_t> ChooseImage(std::span<const std::uint8_t> file) {
  if (file.size() < kDirectorySize) Fail("file too short for its directory");
  if (U16(file, 0) != 0 || U16(file, 2) != 1) Fail("not an icon file");
  const std::size_t count = U16(file, 4);
  if (count == 0) Fail("no images");
  // Covers the reads of all entries below, so the loop needs no bounds check of its own.
  if (file.size() < kDirectorySize + count * kEntrySize) Fail("file too short for its directory");
  std::size_t chosen = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t e = kDirectorySize + i * kEntrySize;
    // The first 32 x 32 entry wins, whatever its colour depth; with none, chosen stays 0.
    if (file[e] == kPreferredSide && file[e + 1] == kPreferredSide) {
      chosen = i;
      break;
    }
  }
  const std::size_t e = kDirectorySize + chosen * kEntrySize;
  const std::size_t size = U32(file, e + 8);
  const std::size_t offset = U32(file, e + 12);
  // Compared by subtraction, because offset + size could wrap where size_t has 32 bits.
  if (offset > file.size() || size > file.size() - offset) {
    Fail("image data beyond the end of the file");
  }
  return file.subspan(offset, size);
}

struct Image {
  TPixelSurface pixels;
  std::vector<std::uint8_t> opaque;
};

Image DecodeImage(std::span<const std::uint8_t> dib) {
  static constexpr std::uint8_t kPng[4] = {0x89, 'P', 'N', 'G'};
  if (dib.size() >= 4 && std::equal(kPng, kPng + 4, dib.begin())) {
    Fail("PNG-compressed images are not supported");
  }
  if (dib.size() < kInfoSize) Fail("image too short for its header");
  if (U32(dib, 0) != kInfoSize)
    Fail("unsupported image header size " + std::to_string(U32(dib, 0)));
  const auto width = static_cast<std::int32_t>(U32(dib, 4));
  const auto double_height = static_cast<std::int32_t>(U32(dib, 8));
  // The stored height counts colour rows and mask rows together, so it must be even: 64 means a
  // 32-row icon. The upper limits also keep the stride arithmetic below well inside int.
  if (width < 1 || width > kMaxIconSide || double_height < 2 || double_height % 2 != 0 ||
      double_height / 2 > kMaxIconSide) {
    Fail("bad image size " + std::to_string(width) + " x " + std::to_string(double_height) +
         " (the height counts the mask too)");
  }
  const int height = double_height / 2;
  const int bits = U16(dib, 14);
  const std::uint32_t colours_used = U32(dib, 32);
  std::size_t palette = 0;
  // A zero colour count means the full palette: 4 bits give 16 entries, so the pixels start at 40
  // + 4 * 16 = 104. Images of 24 or 32 bits get no palette here.
  if (bits >= 1 && bits <= 8) palette = colours_used != 0 ? colours_used : (std::size_t{1} << bits);
  if (palette > 256) Fail("palette of " + std::to_string(colours_used) + " colours too large");

  // The colour part is a BMP without its file header: give it one, with the
  // real height, and let the BMP reader check and decode it.
  const std::size_t pixels_at = kInfoSize + 4 * palette;
  // These ten bytes and the four offset bytes pushed next make up the 14-byte BMP file header. For
  // the 4-bit example the offset is 14 + 104 = 118.
  std::vector<std::uint8_t> bmp{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
  const std::size_t offset = 14 + pixels_at;
  for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<std::uint8_t>(offset >> (8 * i)));
  bmp.insert(bmp.end(), dib.begin(), dib.end());
  // Overwrites the height field of the copied header; with the doubled value the decoder would
  // take the mask rows for picture rows.
  for (int i = 0; i < 4; ++i) bmp[14 + 8 + i] = static_cast<std::uint8_t>(height >> (8 * i));
  TBmpImage colour;
  try {
    colour = DecodeBmp(bmp);
  } catch (const EInvalidGraphic& e) {
    Fail(e.what());
  }

  Image image;
  image.pixels = std::move(colour.Pixels);
  image.opaque.assign(static_cast<std::size_t>(width) * height, 255);
  // Rows are padded to 4 bytes. At 32 x 32 and 4 bits a colour row takes 16 bytes and a mask row
  // 4, so the mask starts at 104 + 512 = 616 and ends at 744.
  const std::size_t xor_stride = static_cast<std::size_t>((width * bits + 31) / 32 * 4);
  const std::size_t mask_at = pixels_at + xor_stride * height;
  const std::size_t mask_stride = static_cast<std::size_t>((width + 31) / 32 * 4);
  const bool has_mask = mask_at <= dib.size() && mask_stride * height <= dib.size() - mask_at;

  bool has_alpha = false;
  // Alpha counts only if at least one pixel has a non-zero value; when all are zero, the mask
  // decides instead of the whole icon vanishing.
  if (bits == 32) {
    for (int y = 0; y < height && !has_alpha; ++y)
      for (int x = 0; x < width && !has_alpha; ++x)
        has_alpha = dib[pixels_at + y * xor_stride + x * 4 + 3] != 0;
  }
  if (has_alpha) {
    for (int y = 0; y < height; ++y) {
      // Rows are stored bottom first, so y = 0 takes the last stored row.
      const std::uint8_t* row = dib.data() + pixels_at + (height - 1 - y) * xor_stride;
      for (int x = 0; x < width; ++x)
        image.opaque[static_cast<std::size_t>(y) * width + x] = row[x * 4 + 3];
    }
    return image;
  }
  if (!has_mask) {
    if (bits == 32) return image;  // no alpha, no mask: every pixel shows
    Fail("mask beyond the end of the image");
  }
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = dib.data() + mask_at + (height - 1 - y) * mask_stride;
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5. A set bit
      // makes the pixel transparent.
      if ((row[x / 8] >> (7 - x % 8)) & 1)
        image.opaque[static_cast<std::size_t>(y) * width + x] = 0;
    }
  }
  return image;
}

}  // namespace

void TIcon::LoadFromBytes(std::span<const std::uint8_t> file) {
  // Decoding comes first because it may throw; the assignments after it replace the old icon.
  Image image = DecodeImage(ChooseImage(file));
  file_.assign(file.begin(), file.end());
  surface_ = std::move(image.pixels);
  opaque_ = std::move(image.opaque);
  Changed();
}

void TIcon::LoadFromStream(TStream& stream) {
  LoadFromBytes(ReadRest(stream));
}

void TIcon::SaveToStream(TStream& stream) const {
  if (!file_.empty()) stream.WriteBuffer(file_.data(), static_cast<std::int64_t>(file_.size()));
}

void TIcon::ReadData(TStream& stream) {
  const std::vector<std::uint8_t> bytes = ReadRest(stream);
  // An empty property means no icon, which LoadFromBytes would reject as too short.
  if (bytes.empty()) {
    Assign(nullptr);
    return;
  }
  LoadFromBytes(bytes);
}

void TIcon::WriteData(TStream& stream) const {
  SaveToStream(stream);
}

void TIcon::Assign(const TPersistent* source) {
  // Assigning an icon to itself changes nothing and sends no notification. Null empties the icon,
  // another TIcon is copied whole, and other sources go to the base class.
  if (source == this) return;
  if (source == nullptr) {
    file_.clear();
    surface_.Resize(0, 0);
    opaque_.clear();
    Changed();
    return;
  }
  if (const auto* i = dynamic_cast<const TIcon*>(source)) {
    file_ = i->file_;
    surface_ = i->surface_;
    opaque_ = i->opaque_;
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

}  // namespace zb
