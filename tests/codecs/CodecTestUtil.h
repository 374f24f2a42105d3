// A BMP file built field by field, for the picture-format tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "tests/support/TestFiles.h"

namespace zb::test {

// The fields of a hand-made BMP file; rows are given in file order (the bottom
// row first unless the height is negative) without their padding.
struct BmpFields {
  std::uint32_t info_size = 40;
  std::int32_t width = 0;
  std::int32_t height = 0;
  int bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;
  std::vector<TColor> palette{};
  std::vector<std::uint32_t> masks{};  // written after a 40-byte header, else inside
  std::vector<Bytes> rows{};
};

inline Bytes BuildBmp(const BmpFields& f) {
  const bool core = f.info_size == 12;
  const std::size_t entry = core ? 3 : 4;
  const std::size_t masks_after = f.info_size == 40 ? 4 * f.masks.size() : 0;
  const std::size_t offset = 14 + f.info_size + masks_after + entry * f.palette.size();
  Bytes b{'B', 'M'};
  Put32(b, 0);  // size: filled in below
  Put32(b, 0);
  Put32(b, static_cast<std::uint32_t>(offset));
  Put32(b, f.info_size);
  if (core) {
    Put16(b, static_cast<std::uint32_t>(f.width));
    Put16(b, static_cast<std::uint32_t>(f.height));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(f.bits));
  } else {
    Put32(b, static_cast<std::uint32_t>(f.width));
    Put32(b, static_cast<std::uint32_t>(f.height));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(f.bits));
    Put32(b, f.compression);
    Put32(b, 0);     // image size: may be 0 for uncompressed rows
    Put32(b, 2835);  // 72 pixels an inch, both ways
    Put32(b, 2835);
    Put32(b, f.colours_used);
    Put32(b, 0);
    std::size_t written = 40;
    if (f.info_size > 40) {
      for (std::uint32_t m : f.masks) Put32(b, m), written += 4;
    }
    while (written < f.info_size) b.push_back(0), ++written;
    if (f.info_size == 40)
      for (std::uint32_t m : f.masks) Put32(b, m);
  }
  for (TColor c : f.palette) {
    b.push_back(static_cast<std::uint8_t>(GetBValue(c)));
    b.push_back(static_cast<std::uint8_t>(GetGValue(c)));
    b.push_back(static_cast<std::uint8_t>(GetRValue(c)));
    if (!core) b.push_back(0);
  }
  for (const Bytes& row : f.rows) {
    b.insert(b.end(), row.begin(), row.end());
    while ((b.size() - offset) % 4 != 0) b.push_back(0);
  }
  Set32(b, 2, static_cast<std::uint32_t>(b.size()));
  return b;
}

}  // namespace zb::test
