// The icon file's directory (a header and one entry per picture), then the pictures.
#include "tools/icons/IconFile.h"

#include <stdexcept>

namespace zb {

namespace {

// Writes the low byte first whatever the host's byte order, as the icon format wants: 0x1234 goes
// out as 34 12. Bits above the lowest 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The low half goes first, so the four bytes stay in little-endian order: 0x00012345 becomes 45 23
// 01 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeIconFile(const std::vector<TIconFileImage>& images) {
  constexpr std::size_t kHeaderSize = 6, kEntrySize = 16;
  if (images.empty() || images.size() > 0xFFFF)
    throw std::invalid_argument("an icon file holds 1 to 65535 pictures");
  std::vector<std::uint8_t> out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<std::uint32_t>(images.size()));
  // Offsets count from the start of the file, so the first picture begins just past the whole
  // directory: with two pictures, at 6 + 16 * 2 = 38.
  std::size_t offset = kHeaderSize + kEntrySize * images.size();
  for (const TIconFileImage& image : images) {
    if (image.Side < 1 || image.Side > 256) throw std::invalid_argument("an icon side is 1 to 256");
    const auto side = static_cast<std::uint8_t>(image.Side == 256 ? 0 : image.Side);  // 0: 256
    out.push_back(side);                                                              // width
    out.push_back(side);                                                              // height
    out.push_back(0);                                                                 // no palette
    out.push_back(0);                                                                 // reserved
    Put16(out, 1);   // colour planes
    Put16(out, 32);  // bits per pixel
    Put32(out, static_cast<std::uint32_t>(image.Png.size()));
    Put32(out, static_cast<std::uint32_t>(offset));
    // If the first of those two holds 100 bytes, the second entry says 138.
    offset += image.Png.size();
  }
  // Must keep the order of the entries and add no padding, or the offsets already written would
  // point at the wrong bytes.
  for (const TIconFileImage& image : images)
    out.insert(out.end(), image.Png.begin(), image.Png.end());
  return out;
}

}  // namespace zb
