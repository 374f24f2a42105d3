// The image-list stream read and written: the header checked field by field, the
// pictures cut from (and laid out on) sheets four pictures wide.
#include "platform/graphics/ImageListStream.h"

#include <cstdio>
#include <string>

#include "platform/components/Exceptions.h"
#include "platform/graphics/BmpFormat.h"
#include "platform/graphics/ImageList.h"

namespace zb {

namespace {

// Converts a TImageList to and from a stream made of a 28-byte header, a colour sheet and, for a
// masked list, a mask sheet, both sheets being BMP data. Reading checks the header, decodes the
// sheets and gathers the pictures before it changes the list. Writing sizes the sheets by
// capacity, places each picture with SlotCorner and encodes the result. The header details of the
// last read stay with the list, so writing can reuse its capacity while the picture count is the
// same.
constexpr std::size_t kHeaderSize = 28;
constexpr std::uint16_t kVersion = 0x0101;
constexpr int kPicturesPerRow = 4;
constexpr std::uint32_t kNoColour = 0xFFFFFFFF;       // background colour "none"
constexpr std::uint32_t kDefaultColour = 0xFF000000;  // background colour "default"
constexpr std::uint16_t kMaskedFlag = 0x0001;
// The flags of a list never read from a stream, as the stored lists have them.
constexpr std::uint16_t kMaskedFlags = 0x10FF;
constexpr std::uint16_t kOpaqueFlags = 0x00FE;
// The inner file headers' size fields: file header, information header and,
// for the mask sheet, its two palette entries.
constexpr std::uint32_t kColourSheetHeaderSize = 54;
constexpr std::uint32_t kMaskSheetHeaderSize = 62;
constexpr std::size_t kMaskTrailer = 22;

[[noreturn]] void Fail(const std::string& what) {
  throw EInvalidGraphic("Image list: " + what);
}

std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return U16(b, at) | (std::uint32_t{U16(b, at + 2)} << 16);
}

// The sheets a capacity asks for must be BMP files this reader accepts, within
// the image-list limit; the writer checks the same, so what it writes reads back.
void CheckSheetSize(int capacity, int width, int height) {
  const long long w = static_cast<long long>(kPicturesPerRow) * width;
  // Rounds up to whole rows: a capacity of 5 with 16 x 16 pictures needs 2 rows, so the sheet is
  // 64 x 32. The sides are tested before their product.
  const long long h =
      static_cast<long long>((capacity + kPicturesPerRow - 1) / kPicturesPerRow) * height;
  if (w > kMaxBmpSide || h > kMaxBmpSide || w * h > kMaxImageListPixels) {
    Fail("sheets of " + std::to_string(w) + " x " + std::to_string(h) + " too large");
  }
}

struct Header {
  int count = 0;
  int capacity = 0;
  int grow = 0;
  int width = 0;
  int height = 0;
  std::uint32_t background = kNoColour;
  std::uint16_t flags = 0;
};

// Fields are little-endian 16-bit values, except the 32-bit background at offset 14. The last 8
// header bytes, from offset 20, are required but not interpreted.
Header ReadHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderSize) Fail("stream too short for its header");
  if (bytes[0] != 'I' || bytes[1] != 'L') Fail("not an image-list stream (no \"IL\" signature)");
  if (U16(bytes, 2) != kVersion) {
    char v[8];
    std::snprintf(v, sizeof v, "%04X", U16(bytes, 2));
    Fail(std::string("unsupported version 0x") + v);
  }
  Header h;
  h.count = U16(bytes, 4);
  h.capacity = U16(bytes, 6);
  h.grow = U16(bytes, 8);
  h.width = U16(bytes, 10);
  h.height = U16(bytes, 12);
  h.background = U32(bytes, 14);
  h.flags = U16(bytes, 18);
  if (h.width < 1 || h.height < 1) {
    Fail("bad picture size " + std::to_string(h.width) + " x " + std::to_string(h.height));
  }
  // Sheets of no rows cannot be BMP files (real lists have room for one more).
  if (h.capacity == 0) Fail("capacity of 0 pictures");
  // The writer lays out sheets by capacity, so a larger count would name pictures with no slot.
  if (h.count > h.capacity) {
    Fail(std::to_string(h.count) + " pictures beyond the capacity of " +
         std::to_string(h.capacity));
  }
  CheckSheetSize(h.capacity, h.width, h.height);
  return h;
}

// Decodes the sheet at `at` and checks that it holds `h.count` pictures.
TBmpImage ReadSheet(std::span<const std::uint8_t> bytes, std::size_t at, const Header& h,
                    const char* name) {
  TBmpImage sheet;
  try {
    sheet = DecodeBmp(bytes.subspan(at));
  } catch (const EInvalidGraphic& e) {
    Fail(std::string(name) + ": " + e.what());
  }
  // Only the rows in use are required, not the full capacity: 5 pictures need 2 rows. A larger
  // sheet is accepted, and its extra pixels are ignored.
  const int rows = (h.count + kPicturesPerRow - 1) / kPicturesPerRow;
  if (sheet.Pixels.Width() < kPicturesPerRow * h.width || sheet.Pixels.Height() < rows * h.height) {
    Fail(std::string(name) + " of " + std::to_string(sheet.Pixels.Width()) + " x " +
         std::to_string(sheet.Pixels.Height()) + " too small for " + std::to_string(h.count) +
         " pictures of " + std::to_string(h.width) + " x " + std::to_string(h.height));
  }
  return sheet;
}

// Slots run left to right, then down: index 6 with 16 x 16 pictures is column 2, row 1, so its
// corner is (32, 16). Reader and writer must share this rule.
TPoint SlotCorner(int index, int width, int height) {
  return TPoint{index % kPicturesPerRow * width, index / kPicturesPerRow * height};
}

// Writes the low byte first and drops bits above 16, so callers check ranges or split wider values
// beforehand.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Overwrites the four bytes of the BMP file header's size field, at offset 2; the buffer must
// already hold that header.
void PatchFileSize(std::vector<std::uint8_t>& bmp, std::uint32_t size) {
  for (int i = 0; i < 4; ++i) bmp[2 + i] = static_cast<std::uint8_t>(size >> (8 * i));
}

}  // namespace

void ReadImageListStream(TImageList& list, std::span<const std::uint8_t> bytes) {
  const Header h = ReadHeader(bytes);
  const bool masked = (h.flags & kMaskedFlag) != 0;
  const TBmpImage colour = ReadSheet(bytes, kHeaderSize, h, "colour sheet");
  TBmpImage mask;
  // The header gives no offset for the mask sheet; it follows directly after the colour sheet,
  // whose length comes from decoding it.
  if (masked) mask = ReadSheet(bytes, kHeaderSize + colour.FileSize, h, "mask sheet");

  // Everything is read: only now does the list change.
  const std::size_t size = static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height);
  std::vector<std::vector<TColor>> colours(static_cast<std::size_t>(h.count));
  std::vector<std::vector<std::uint8_t>> opaques(static_cast<std::size_t>(h.count));
  for (int k = 0; k < h.count; ++k) {
    std::vector<TColor>& c = colours[static_cast<std::size_t>(k)];
    std::vector<std::uint8_t>& o = opaques[static_cast<std::size_t>(k)];
    c.resize(size);
    o.assign(size, 1);
    const TPoint corner = SlotCorner(k, h.width, h.height);
    for (int y = 0; y < h.height; ++y) {
      for (int x = 0; x < h.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * h.width + x;
        c[i] = colour.Pixels.At(corner.X + x, corner.Y + y);
        // Black in the mask means opaque and any other colour transparent. Without a mask the
        // values stay at the 1 set above.
        if (masked) o[i] = mask.Pixels.At(corner.X + x, corner.Y + y) == clBlack ? 1 : 0;
      }
    }
  }
  // Needed even though the size setters clear: they return early when the size is unchanged, and
  // the old pictures would remain. The size must then be set before AddPicture, which compares
  // each picture with it.
  list.Clear();
  list.SetWidth(h.width);
  list.SetHeight(h.height);
  list.SetMasked(masked);
  // A stored growth of 0 leaves the list's present value.
  if (h.grow > 0) list.SetAllocBy(h.grow);
  list.SetBkColor(h.background == kNoColour        ? clNone
                  : h.background == kDefaultColour ? clDefault
                                                   : h.background & kColorMask);
  for (int k = 0; k < h.count; ++k) {
    list.AddPicture(colours[static_cast<std::size_t>(k)], opaques[static_cast<std::size_t>(k)]);
  }
  // Remembers the header's values for the writer, which reuses the capacity only while Count still
  // matches.
  list.SetSheetInfo({h.capacity, h.count, h.flags});
}

std::vector<std::uint8_t> WriteImageListStream(const TImageList& list) {
  const int count = list.Count();
  const int w = list.Width();
  const int h = list.Height();
  const int grow = list.AllocBy();
  const TImageList::TSheetInfo& read = list.SheetInfo();
  // A fresh capacity is the count rounded up to a multiple of grow, plus one: with grow 4, 5
  // pictures give 8 + 1 = 9, and an empty list gives 1, which satisfies the reader's ban on 0.
  const int capacity = read.Count == count ? read.Capacity : (count + grow - 1) / grow * grow + 1;
  // These values go into 16-bit fields, where Put16 would silently cut off larger ones.
  if (capacity > 0xFFFF || grow > 0xFFFF || w > 0xFFFF || h > 0xFFFF) {
    Fail("too large for the stream");
  }
  CheckSheetSize(capacity, w, h);
  std::uint16_t flags =
      read.Count >= 0 ? read.Flags : (list.Masked() ? kMaskedFlags : kOpaqueFlags);
  // The mask bit follows the list's present setting, even when the other flags come from an
  // earlier read, because the reader uses it to decide whether a second sheet follows.
  flags = static_cast<std::uint16_t>((flags & ~kMaskedFlag) | (list.Masked() ? kMaskedFlag : 0));
  const TColor bk = list.BkColor();
  // The reverse of the reader's mapping: the two special colours have their own codes, and the
  // rest keep 24 bits.
  const std::uint32_t background = bk == clNone      ? kNoColour
                                   : bk == clDefault ? kDefaultColour
                                                     : bk & kColorMask;

  std::vector<std::uint8_t> out{'I', 'L'};
  Put16(out, kVersion);
  Put16(out, static_cast<std::uint32_t>(count));
  Put16(out, static_cast<std::uint32_t>(capacity));
  Put16(out, static_cast<std::uint32_t>(grow));
  Put16(out, static_cast<std::uint32_t>(w));
  Put16(out, static_cast<std::uint32_t>(h));
  Put16(out, background & 0xFFFF);
  Put16(out, background >> 16);
  Put16(out, flags);
  for (int i = 0; i < 4; ++i) Put16(out, 0xFFFF);  // no overlay pictures

  const int rows = (capacity + kPicturesPerRow - 1) / kPicturesPerRow;
  // The fills decide how unused slots look: black in the colour sheet and transparent in the mask.
  TPixelSurface colour(kPicturesPerRow * w, rows * h, clBlack);
  TPixelSurface mask(kPicturesPerRow * w, rows * h, clWhite);
  for (int k = 0; k < count; ++k) {
    const TPoint corner = SlotCorner(k, w, h);
    const TColor* c = list.PictureColour(k);
    const std::uint8_t* o = list.PictureOpaque(k);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        const bool shown = !list.Masked() || o[i] != 0;
        // A clear pixel is written as black, so its hidden colour does not survive a write and
        // read. In an unmasked list all pixels count as shown.
        colour.At(corner.X + x, corner.Y + y) = shown ? c[i] : clBlack;
        mask.At(corner.X + x, corner.Y + y) = shown ? clBlack : clWhite;
      }
    }
  }
  std::vector<std::uint8_t> sheet = EncodeBmp(colour, 32, {});
  PatchFileSize(sheet, kColourSheetHeaderSize);
  out.insert(out.end(), sheet.begin(), sheet.end());
  if (list.Masked()) {
    // The palette order makes bit 0 black, thus opaque, and bit 1 white, thus transparent.
    sheet = EncodeBmp(mask, 1, {clBlack, clWhite});
    PatchFileSize(sheet, kMaskSheetHeaderSize);
    out.insert(out.end(), sheet.begin(), sheet.end());
    // Zero bytes close a masked stream; the reader stops at the mask sheet and does not look at
    // them.
    out.insert(out.end(), kMaskTrailer, 0);
  }
  return out;
}

}  // namespace zb
