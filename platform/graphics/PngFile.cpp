// PNG and PPM encoders: the PNG chunks with their CRCs, the rows in stored
// deflate blocks inside a zlib stream with its Adler-32, and the file writer.
#include "platform/graphics/PngFile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

namespace zb {

namespace {

// Turns a pixel surface into PNG or PPM bytes in memory, and writes such bytes to a file. For PNG,
// the surface becomes rows with filter bytes, the rows become a zlib stream, and that stream fills
// the single IDAT chunk between IHDR and IEND. Nothing is compressed, so a PNG comes out slightly
// larger than its raw rows. WriteImageFile picks the encoder from the path's ending.
std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // Handles one bit per step, lowest first; the constant is the CRC-32 polynomial with its bits
    // reversed to suit the right shift.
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
  Put32BE(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because a chunk's CRC covers its type and data but not its
  // length.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32BE(out, Crc32(std::span<const std::uint8_t>(out).subspan(start)));
}

// The surface's rows as the PNG filter expects them: a filter byte (0, none),
// then R, G, B per pixel, and A after them when `alpha` is given.
std::vector<std::uint8_t> RawRows(const TPixelSurface& s, const std::uint8_t* alpha) {
  const std::size_t channels = alpha != nullptr ? 4 : 3;
  std::vector<std::uint8_t> raw;
  // The extra 1 is each row's filter byte: a 2 by 3 surface without alpha needs 3 * (1 + 6) = 21
  // bytes.
  raw.reserve(static_cast<std::size_t>(s.Height()) *
              (1 + channels * static_cast<std::size_t>(s.Width())));
  for (int y = 0; y < s.Height(); ++y) {
    raw.push_back(0);
    const TColor* row = s.Row(y);
    for (int x = 0; x < s.Width(); ++x) {
      raw.push_back(static_cast<std::uint8_t>(GetRValue(row[x])));
      raw.push_back(static_cast<std::uint8_t>(GetGValue(row[x])));
      raw.push_back(static_cast<std::uint8_t>(GetBValue(row[x])));
      // The pointer runs on from row to row, so the opacities must be packed without padding, top
      // row first.
      if (alpha != nullptr) raw.push_back(*alpha++);
    }
  }
  return raw;
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> StoredZlib(std::span<const std::uint8_t> raw) {
  // The two bytes read as one big-endian number must be a multiple of 31: 0x7801 is 30721, or 31 *
  // 991.
  std::vector<std::uint8_t> z = {0x78, 0x01};
  // A stored block's length field has 16 bits, so 70000 bytes are split into blocks of 65535 and
  // 4465.
  constexpr std::size_t kMaxBlock = 65535;
  std::size_t pos = 0;
  // The body runs at least once, so empty input still gets the final block that ends the stream.
  do {
    const std::size_t n = std::min(kMaxBlock, raw.size() - pos);
    const bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    // The length is repeated with its bits inverted, low byte first: n = 5 is written as 05 00 FA
    // FF.
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
             raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  // The checksum is over the raw rows, not over the blocks with their headers.
  Put32BE(z, Adler32(raw));
  return z;
}

std::vector<std::uint8_t> Png(const TPixelSurface& surface, const std::uint8_t* alpha) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Put32BE(header, static_cast<std::uint32_t>(surface.Width()));
  Put32BE(header, static_cast<std::uint32_t>(surface.Height()));
  const std::uint8_t colour_type = alpha != nullptr ? 6 : 2;  // RGBA or RGB
  header.insert(header.end(),
                {8, colour_type, 0, 0, 0});  // 8 bits, deflate, filter 0, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", StoredZlib(RawRows(surface, alpha)));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> kTable = MakeCrcTable();
  // This undoes the inversion at the end of an earlier call, so passing that call's result as
  // `crc` continues the checksum over further bytes.
  std::uint32_t c = crc ^ 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = kTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
  // The largest prime below 65536, so both sums fit in 16 bits and can be packed into one result;
  // the single byte 97 gives 0x00620062.
  constexpr std::uint32_t kMod = 65521;
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : bytes) {
    a = (a + byte) % kMod;
    b = (b + a) % kMod;
  }
  return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePng(const TPixelSurface& surface) {
  return Png(surface, nullptr);
}

std::vector<std::uint8_t> EncodePng(const TPixelSurface& surface,
                                    std::span<const std::uint8_t> alpha) {
  const std::size_t pixels =
      static_cast<std::size_t>(surface.Width()) * static_cast<std::size_t>(surface.Height());
  // RawRows reads one opacity per pixel without a bounds check, so a wrong count has to be refused
  // here.
  if (alpha.size() != pixels)
    throw std::invalid_argument("EncodePng: one opacity per pixel is needed");
  return Png(surface, alpha.data());
}

std::vector<std::uint8_t> EncodePpm(const TPixelSurface& surface) {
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

bool WriteBytesToFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a write that fails only then is also reported as
  // false.
  file.close();
  return static_cast<bool>(file);
}

bool WriteImageFile(const std::string& path, const TPixelSurface& surface) {
  // The length test keeps size() - 4 from wrapping on short paths. The match is case-sensitive, so
  // ".PPM" gets a PNG.
  const bool ppm = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ppm") == 0;
  return WriteBytesToFile(path, ppm ? EncodePpm(surface) : EncodePng(surface));
}

}  // namespace zb
