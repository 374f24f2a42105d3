// Screenshot files: composing the window, and PNG and PPM encoders with their
// checksums.
#include "tools/replay/ImageFiles.h"

#include <array>
#include <fstream>

#include "platform/Controls.h"
#include "platform/Graphic.h"

namespace zb {

// Turns a form into a picture and a picture into file bytes. ComposeWindow paints the form's
// direct, visible image controls in component order over a copy of its surface, so later ones
// cover earlier ones and the form stays unchanged. WriteImageFile picks an encoder by file name;
// the PNG path runs rows through RawRows, StoredZlib and PutChunk, which add the Adler-32 and
// CRC-32 checksums readers verify.
TPixelSurface ComposeWindow(const TForm& form) {
  TPixelSurface out = form.Surface();
  TCanvas canvas(out);
  for (int i = 0; i < form.ComponentCount(); ++i) {
    const auto* image = dynamic_cast<const TImage*>(form.Components(i));
    if (image == nullptr || !image->Visible() || image->GetParentComponent() != &form) continue;
    const TGraphic* graphic = image->Picture()->Graphic();
    if (graphic == nullptr || graphic->Empty()) continue;
    const TPixelSurface& picture = graphic->Surface();
    // The picture sits at the control's corner and is cut to its rectangle.
    canvas.SetClipRect(image->BoundsRect());
    canvas.DrawPicture(image->Left(), image->Top(), picture.Data(), nullptr, picture.Width(),
                       picture.Height(), picture.Width());
  }
  return out;
}

namespace {

std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // Bits are taken lowest first, hence the reflected polynomial and right shifts. Entry 128
    // shifts down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

void Put32BE(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              std::span<const std::uint8_t> data) {
  // The length counts the data alone, while the CRC covers type and data; start is therefore taken
  // after the length is written.
  Put32BE(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32BE(out, Crc32(std::span<const std::uint8_t>(out).subspan(start)));
}

// The surface's rows as the PNG filter expects them: a filter byte (0, none),
// then R, G, B per pixel.
std::vector<std::uint8_t> RawRows(const TPixelSurface& s) {
  std::vector<std::uint8_t> raw;
  // One filter byte plus three per pixel: a 2x2 surface gives 14 bytes.
  raw.reserve(static_cast<std::size_t>(s.Height()) * (1 + 3 * static_cast<std::size_t>(s.Width())));
  for (int y = 0; y < s.Height(); ++y) {
    raw.push_back(0);
    const TColor* row = s.Row(y);
    for (int x = 0; x < s.Width(); ++x) {
      raw.push_back(static_cast<std::uint8_t>(GetRValue(row[x])));
      raw.push_back(static_cast<std::uint8_t>(GetGValue(row[x])));
      raw.push_back(static_cast<std::uint8_t>(GetBValue(row[x])));
    }
  }
  return raw;
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> StoredZlib(std::span<const std::uint8_t> raw) {
  // The two header bytes read as a big-endian number must be a multiple of 31: 0x7801 is 30721, or
  // 31 * 991.
  std::vector<std::uint8_t> z = {0x78, 0x01};
  // A stored block's length field has 16 bits, so longer input is split: 70000 bytes become blocks
  // of 65535 and 4465.
  constexpr std::size_t kMaxBlock = 65535;
  std::size_t pos = 0;
  // The body runs once even for empty input, because the stream needs a final block.
  do {
    const std::size_t n = std::min(kMaxBlock, raw.size() - pos);
    const bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00
    // Length and its complement go low byte first, unlike the PNG fields: 4465 is 71 11, then 8E
    // EE in hex.
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
             raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  // The checksum is of the uncompressed bytes and, unlike the block lengths, goes high byte first.
  Put32BE(z, Adler32(raw));
  return z;
}

}  // namespace

// The inversion on entry undoes the one on exit, so passing an earlier result as crc continues it
// over the next bytes; 0 starts afresh.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> kTable = MakeCrcTable();
  std::uint32_t c = crc ^ 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = kTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
  constexpr std::uint32_t kMod = 65521;
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : bytes) {
    // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half of the
    // result. The single byte 97 gives a = b = 98, or 0x00620062.
    a = (a + byte) % kMod;
    b = (b + a) % kMod;
  }
  return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePng(const TPixelSurface& surface) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Put32BE(header, static_cast<std::uint32_t>(surface.Width()));
  Put32BE(header, static_cast<std::uint32_t>(surface.Height()));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filter 0, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", StoredZlib(RawRows(surface)));
  PutChunk(out, "IEND", {});
  return out;
}

std::vector<std::uint8_t> EncodePpm(const TPixelSurface& surface) {
  // Exactly one whitespace byte may follow the 255, since the pixel bytes start right after it.
  const std::string head =
      "P6\n" + std::to_string(surface.Width()) + " " + std::to_string(surface.Height()) + "\n255\n";
  std::vector<std::uint8_t> out(head.begin(), head.end());
  for (int y = 0; y < surface.Height(); ++y) {
    const TColor* row = surface.Row(y);
    for (int x = 0; x < surface.Width(); ++x) {
      out.push_back(static_cast<std::uint8_t>(GetRValue(row[x])));
      out.push_back(static_cast<std::uint8_t>(GetGValue(row[x])));
      out.push_back(static_cast<std::uint8_t>(GetBValue(row[x])));
    }
  }
  return out;
}

bool WriteImageFile(const std::string& path, const TPixelSurface& surface) {
  // The match is case-sensitive, so a name ending in ".PPM" gets PNG bytes.
  const bool ppm = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ppm") == 0;
  const std::vector<std::uint8_t> bytes = ppm ? EncodePpm(surface) : EncodePng(surface);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so the state is tested afterwards to catch a late write error.
  file.close();
  return static_cast<bool>(file);
}

}  // namespace zb
