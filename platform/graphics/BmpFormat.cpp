// BMP files: every header field, offset and row checked against the file before
// use; palettes, bit fields and both row orders on reading; bottom-up files with a
// 40-byte information header and nearest-colour palettes on writing.
#include "platform/graphics/BmpFormat.h"

#include <string>
#include <unordered_map>

#include "platform/components/Exceptions.h"

namespace zb {

namespace {

// Turns BMP files into pixels and back. When decoding, ReadHeader checks the fields and settles
// the offsets, then DecodeBmp compares the pixel block with the file's length; ReadPalette and
// ReadRows use plain pointers and depend on those checks having run first. Encoding chooses a
// colour table for depths up to 8 bits, allocates the whole file at once and fills in headers,
// table and rows by offset. Input that is refused leaves through Fail as EInvalidGraphic.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

[[noreturn]] void Fail(const std::string& what) {
  throw EInvalidGraphic("BMP: " + what);
}

// Little-endian fields of a byte span; every read is checked against its end.
class Fields {
 public:
  explicit Fields(std::span<const std::uint8_t> b) : b_(b) {}
  std::uint16_t U16(std::size_t at) const {
    Need(at, 2);
    return static_cast<std::uint16_t>(b_[at] | (b_[at + 1] << 8));
  }
  std::uint32_t U32(std::size_t at) const {
    Need(at, 4);
    return static_cast<std::uint32_t>(b_[at]) | (std::uint32_t{b_[at + 1]} << 8) |
           (std::uint32_t{b_[at + 2]} << 16) | (std::uint32_t{b_[at + 3]} << 24);
  }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }

 private:
  void Need(std::size_t at, std::size_t n) const {
    // Written as a subtraction because at + n could wrap; the first test keeps the subtraction
    // itself from wrapping. With 12 bytes, a 4-byte read at 10 fails since only 2 remain.
    if (at > b_.size() || n > b_.size() - at) Fail("file too short for its headers");
  }
  std::span<const std::uint8_t> b_;
};

// Bytes of one pixel row, padded to four bytes.
std::size_t RowStride(long long width, int bits) {
  // Rounds the bits up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 units, so 16 bytes for 15 bytes of colour.
  return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

// What ReadHeader found, with offsets counted from the start of the file. Width and height are
// wider than the file's fields so that they can be negated and multiplied before the limits are
// tested.
struct Header {
  std::size_t info_size = 0;
  long long width = 0;
  long long height = 0;  // absolute value
  bool top_down = false;
  int bits = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t colours_used = 0;
  std::size_t palette_at = 0;     // first palette entry
  std::size_t palette_entry = 4;  // bytes per palette entry
  std::size_t pixels_at = 0;
};

Header ReadHeader(std::span<const std::uint8_t> file) {
  const Fields f(file);
  // 18 bytes reach just past the information header's size field at offset 14, which decides how
  // the rest is read.
  if (file.size() < kFileHeaderSize + 4) Fail("file too short for its headers");
  if (file[0] != 'B' || file[1] != 'M') Fail("not a BMP file (no \"BM\" signature)");
  Header h;
  h.pixels_at = f.U32(10);
  h.info_size = f.U32(14);
  const std::size_t info = kFileHeaderSize;
  // This header has unsigned 16-bit sizes and no compression or colour count, so the defaults
  // stand: rows are bottom-up and uncompressed. Its palette entries take 3 bytes, not 4.
  if (h.info_size == 12) {
    h.width = f.U16(info + 4);
    h.height = f.U16(info + 6);
    h.bits = f.U16(info + 10);
    h.palette_entry = 3;
  } else if (h.info_size == 40 || h.info_size == 52 || h.info_size == 56 || h.info_size == 108 ||
             h.info_size == 124) {
    h.width = f.I32(info + 4);
    const std::int32_t height = f.I32(info + 8);
    h.top_down = height < 0;
    // Widened before the sign is changed, since -2147483648 has no positive counterpart in 32
    // bits.
    h.height = height < 0 ? -static_cast<long long>(height) : height;
    h.bits = f.U16(info + 14);
    h.compression = f.U32(info + 16);
    h.colours_used = f.U32(info + 32);
  } else {
    Fail("unsupported information header size " + std::to_string(h.info_size));
  }
  if (h.width <= 0 || h.height <= 0) {
    Fail("bad size " + std::to_string(h.width) + " x " + std::to_string(h.height));
  }
  // Each side is at most 2^31 here, so the product stays within 2^62 and cannot overflow. The
  // limit comes before anything is allocated.
  if (h.width > kMaxBmpSide || h.height > kMaxBmpSide || h.width * h.height > kMaxBmpPixels) {
    Fail("picture too large (" + std::to_string(h.width) + " x " + std::to_string(h.height) + ")");
  }
  if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24 && h.bits != 32) {
    Fail("unsupported bit depth " + std::to_string(h.bits));
  }
  std::size_t headers_end = info + h.info_size;
  if (h.compression == kBiBitfields && h.bits == 32) {
    // Masks follow a 40-byte header and lie inside the longer ones.
    const std::size_t masks = info + 40;
    // With a 40-byte header the masks occupy bytes 54 to 65, so palette and pixels may start at 66
    // at the earliest.
    if (h.info_size == 40) headers_end += 12;
    // Only the layout that ReadRows expects is accepted: blue, green and red in the first three
    // bytes of each pixel.
    if (f.U32(masks) != 0x00FF0000 || f.U32(masks + 4) != 0x0000FF00 ||
        f.U32(masks + 8) != 0x000000FF) {
      Fail("unsupported bit masks");
    }
  } else if (h.compression != kBiRgb) {
    Fail("unsupported compression " + std::to_string(h.compression));
  }
  if (file.size() < headers_end) Fail("file too short for its headers");
  h.palette_at = headers_end;
  // Besides refusing overlap, this keeps pixels_at - palette_at in ReadPalette from going below
  // zero.
  if (h.pixels_at < headers_end) Fail("pixel data offset inside the headers");
  return h;
}

std::vector<TColor> ReadPalette(std::span<const std::uint8_t> file, const Header& h) {
  if (h.bits > 8) return {};
  const std::size_t max_entries = std::size_t{1} << h.bits;
  std::size_t n = max_entries;
  if (h.colours_used != 0) {
    if (h.colours_used > max_entries) {
      Fail("palette of " + std::to_string(h.colours_used) + " colours too large for " +
           std::to_string(h.bits) + " bits");
    }
    n = h.colours_used;
  } else if (h.info_size == 12) {
    // The small header has no count: the entries run up to the pixel data.
    n = std::min(n, (h.pixels_at - h.palette_at) / h.palette_entry);
    if (n == 0) Fail("no palette");
  }
  // DecodeBmp has already found pixels_at to lie within the file, so this test also bounds the
  // entry reads below. A count of 0 in the longer headers means a full table: 256 entries of 4
  // bytes from 54 end at 1078.
  if (h.palette_at + n * h.palette_entry > h.pixels_at) Fail("palette overlaps the pixel data");
  std::vector<TColor> palette(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* e = file.data() + h.palette_at + i * h.palette_entry;
    // Entries are stored blue, green, red; a fourth byte, where present, is ignored.
    palette[i] = RGB(e[2], e[1], e[0]);
  }
  return palette;
}

// One row of `w` palette indices of `Bits` bits each, most significant first.
// An index beyond a short palette fails; a full palette needs no look.
template <int Bits>
void ReadIndexedRow(const std::uint8_t* src, int w, const std::vector<TColor>& pal, TColor* dst) {
  constexpr int kPerByte = 8 / Bits;
  constexpr unsigned kMask = (1u << Bits) - 1;
  // With 4 bits the largest index is 15, so a palette of 16 entries covers every value and the
  // test in the loop can be skipped.
  const bool full = pal.size() > kMask;
  for (int x = 0; x < w; ++x) {
    // With 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0, so the high half of a byte comes
    // first. With 1 bit, pixel 9 is in byte 1 with a shift of 6.
    const int shift = 8 - Bits * (x % kPerByte + 1);
    const std::size_t index = (src[x / kPerByte] >> shift) & kMask;
    if (!full && index >= pal.size())
      Fail("pixel index " + std::to_string(index) + " beyond the palette");
    dst[x] = pal[index];
  }
}

void ReadRows(std::span<const std::uint8_t> file, const Header& h, const std::vector<TColor>& pal,
              TPixelSurface& out) {
  const std::size_t stride = RowStride(h.width, h.bits);
  const int w = static_cast<int>(h.width);
  const int ht = static_cast<int>(h.height);
  for (int row = 0; row < ht; ++row) {
    const std::uint8_t* src = file.data() + h.pixels_at + static_cast<std::size_t>(row) * stride;
    // In a bottom-up file the first stored row is the lowest of the picture, so row 0 of 10 goes
    // to surface row 9.
    TColor* dst = out.Row(h.top_down ? row : ht - 1 - row);
    switch (h.bits) {
      case 1:
        ReadIndexedRow<1>(src, w, pal, dst);
        break;
      case 4:
        ReadIndexedRow<4>(src, w, pal, dst);
        break;
      case 8:
        ReadIndexedRow<8>(src, w, pal, dst);
        break;
      default: {
        const int step = h.bits / 8;
        for (int x = 0; x < w; ++x, src += step) dst[x] = RGB(src[2], src[1], src[0]);
      }
    }
  }
}

}  // namespace

TBmpImage DecodeBmp(std::span<const std::uint8_t> file) {
  const Header h = ReadHeader(file);
  const std::size_t stride = RowStride(h.width, h.bits);
  // The first test keeps the subtraction from wrapping. Both must pass before the palette and rows
  // are read, and they spare a truncated file the allocation of its full picture.
  if (h.pixels_at > file.size() ||
      stride * static_cast<std::size_t>(h.height) > file.size() - h.pixels_at) {
    Fail("pixel data beyond the end of the file");
  }
  TBmpImage image;
  image.BitsPerPixel = h.bits;
  image.Palette = ReadPalette(file, h);
  image.Pixels.Resize(static_cast<int>(h.width), static_cast<int>(h.height), clBlack);
  ReadRows(file, h, image.Palette, image.Pixels);
  // Counts up to the last pixel row, so bytes after it in the span are left out.
  image.FileSize = h.pixels_at + stride * static_cast<std::size_t>(h.height);
  return image;
}

namespace {

std::vector<TColor> FixedPalette(int bits) {
  if (bits == 1) return {clBlack, clWhite};
  if (bits == 4) {
    return {clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
            clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
  }
  // 8 bits: 8 levels of red and green, 4 of blue.
  std::vector<TColor> p;
  // 8 x 8 x 4 gives exactly the 256 entries an 8-bit index can name. Levels are spread over 0 to
  // 255 with integer division: red level 3 is 3 * 255 / 7 = 109, blue level 1 is 85.
  for (int r = 0; r < 8; ++r)
    for (int g = 0; g < 8; ++g)
      for (int b = 0; b < 4; ++b) p.push_back(RGB(r * 255 / 7, g * 255 / 7, b * 255 / 3));
  return p;
}

// The squared distance orders colours just as the true one would, without a root. Its maximum, 3 *
// 255 * 255 = 195075, fits an int easily.
int Distance(TColor a, TColor b) {
  const int dr = GetRValue(a) - GetRValue(b);
  const int dg = GetGValue(a) - GetGValue(b);
  const int db = GetBValue(a) - GetBValue(b);
  return dr * dr + dg * dg + db * db;
}

// The palette index of each colour, the nearest entry (the first of equals).
class NearestEntry {
 public:
  explicit NearestEntry(const std::vector<TColor>& palette) : palette_(palette) {}
  std::uint8_t operator()(TColor c) {
    const auto found = cache_.find(c);
    if (found != cache_.end()) return found->second;
    std::size_t best = 0;
    // Needs at least one palette entry. EncodeBmp calls this only for depths up to 8 bits, where
    // its palette holds at least one colour.
    int best_distance = Distance(c, palette_[0]);
    // An exact match ends the search early, and the strict comparison below keeps the earlier of
    // two equally near entries.
    for (std::size_t i = 1; i < palette_.size() && best_distance > 0; ++i) {
      const int d = Distance(c, palette_[i]);
      if (d < best_distance) {
        best_distance = d;
        best = i;
      }
    }
    const auto index = static_cast<std::uint8_t>(best);
    cache_.emplace(c, index);
    return index;
  }

 private:
  // Held by reference, so the palette must outlive this object and stay unchanged, or the cached
  // indices would no longer fit it.
  const std::vector<TColor>& palette_;
  std::unordered_map<TColor, std::uint8_t> cache_;
};

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}

}  // namespace

// Collects the picture's own colours in order of first appearance, from the top row down. When
// they exceed what the depth can index, the fixed palette replaces them all.
std::vector<TColor> MakeBmpPalette(const TPixelSurface& pixels, int bits_per_pixel) {
  const std::size_t max_entries = std::size_t{1} << bits_per_pixel;
  std::vector<TColor> own;
  std::unordered_map<TColor, bool> seen;
  for (int y = 0; y < pixels.Height(); ++y) {
    const TColor* row = pixels.Row(y);
    for (int x = 0; x < pixels.Width(); ++x) {
      const TColor c = row[x] & kColorMask;
      // Known colours are passed over before the size is tested, so a picture with exactly 2
      // colours keeps them at 1 bit, and only a third brings in the fixed palette.
      if (!seen.emplace(c, true).second) continue;
      if (own.size() == max_entries) return FixedPalette(bits_per_pixel);
      own.push_back(c);
    }
  }
  return own;
}

std::vector<std::uint8_t> EncodeBmp(const TPixelSurface& pixels, int bits_per_pixel,
                                    const std::vector<TColor>& palette) {
  const int bits = bits_per_pixel;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    Fail("cannot write " + std::to_string(bits) + " bits per pixel");
  }
  if (pixels.Empty()) Fail("cannot write an empty picture");
  const int w = pixels.Width();
  const int h = pixels.Height();
  std::vector<TColor> pal;
  if (bits <= 8) {
    const std::size_t max_entries = std::size_t{1} << bits;
    pal = palette.empty() ? MakeBmpPalette(pixels, bits) : palette;
    // Entries past the limit could not be indexed with this many bits; pixels of those colours go
    // to the nearest entry that remains.
    if (pal.size() > max_entries) pal.resize(max_entries);
  }
  const std::size_t stride = RowStride(w, bits);
  // Two colours put the pixels at 14 + 40 + 8 = 62; with 24 or 32 bits the palette is empty and
  // they start at 54.
  const std::size_t offset = kFileHeaderSize + 40 + 4 * pal.size();
  const std::size_t image_size = stride * static_cast<std::size_t>(h);
  // The zeros matter: row padding, the unused fourth bytes and header fields not set below, such
  // as compression, keep them, and palette indices are OR-ed into them.
  std::vector<std::uint8_t> out(offset + image_size, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(out.size()));
  Put32(out, 10, static_cast<std::uint32_t>(offset));
  Put32(out, 14, 40);
  Put32(out, 18, static_cast<std::uint32_t>(w));
  // A positive height marks the rows as bottom-up, matching the row order used below.
  Put32(out, 22, static_cast<std::uint32_t>(h));
  Put16(out, 26, 1);
  Put16(out, 28, static_cast<std::uint32_t>(bits));
  Put32(out, 34, static_cast<std::uint32_t>(image_size));
  Put32(out, 46, static_cast<std::uint32_t>(pal.size()));
  for (std::size_t i = 0; i < pal.size(); ++i) {
    std::uint8_t* e = out.data() + kFileHeaderSize + 40 + 4 * i;
    e[0] = static_cast<std::uint8_t>(GetBValue(pal[i]));
    e[1] = static_cast<std::uint8_t>(GetGValue(pal[i]));
    e[2] = static_cast<std::uint8_t>(GetRValue(pal[i]));
  }
  NearestEntry nearest(pal);
  for (int y = 0; y < h; ++y) {
    const TColor* src = pixels.Row(y);
    // The top row is stored last: with 10 rows, row 0 goes to place 9.
    std::uint8_t* dst = out.data() + offset + static_cast<std::size_t>(h - 1 - y) * stride;
    if (bits >= 24) {
      const int step = bits / 8;
      for (int x = 0; x < w; ++x, dst += step) {
        dst[0] = static_cast<std::uint8_t>(GetBValue(src[x]));
        dst[1] = static_cast<std::uint8_t>(GetGValue(src[x]));
        dst[2] = static_cast<std::uint8_t>(GetRValue(src[x]));
      }
      continue;
    }
    const int per_byte = 8 / bits;
    for (int x = 0; x < w; ++x) {
      const int shift = 8 - bits * (x % per_byte + 1);
      // Several pixels may share a byte, so each index is OR-ed into its own bits. At 4 bits,
      // indices 3 and 10 give 0x30 and then 0x3A.
      dst[x / per_byte] |= static_cast<std::uint8_t>(nearest(src[x] & kColorMask) << shift);
    }
  }
  return out;
}

}  // namespace zb
