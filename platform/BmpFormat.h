// BMP files: decoding 1, 4, 8, 24 and 32 bits per pixel (uncompressed, bottom-up
// or top-down, with palettes) and encoding the same.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Canvas.h"

namespace zb {

struct TBmpImage {
  int BitsPerPixel = 24;
  std::vector<TColor> Palette;  // for 1, 4 and 8 bits per pixel
  TPixelSurface Pixels;         // rows from the top
};

// Limits that keep a hostile file from asking for unbounded memory.
constexpr int kMaxBmpSide = 16384;
constexpr long long kMaxBmpPixels = 64LL * 1024 * 1024;

// Decodes a complete BMP file; raises EInvalidGraphic naming what is wrong.
TBmpImage DecodeBmp(std::span<const std::uint8_t> file);

// Encodes pixels as a bottom-up BMP file with a 40-byte information header.
// With 1, 4 or 8 bits each pixel takes the nearest palette entry (a palette of
// the right size is made from the pixels when `palette` is empty).
std::vector<std::uint8_t> EncodeBmp(const TPixelSurface& pixels, int bits_per_pixel,
                                    const std::vector<TColor>& palette);

}  // namespace zb
