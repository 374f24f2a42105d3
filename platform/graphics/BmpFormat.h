// BMP files: decoding 1, 4, 8, 24 and 32 bits per pixel (uncompressed, bottom-up
// or top-down, with palettes) and encoding the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/Canvas.h"

namespace zb {

struct TBmpImage {
  int BitsPerPixel = 24;
  std::vector<TColor> Palette;  // for 1, 4 and 8 bits per pixel
  TPixelSurface Pixels;         // rows from the top
  // Bytes the file takes by its own headers: the pixel data's offset plus its
  // rows. The file header's size field is not trusted (image-list sheets hold
  // only the header size there), so this is where a following file begins.
  std::size_t FileSize = 0;
};

// Limits that keep a hostile file from asking for unbounded memory.
constexpr int kMaxBmpSide = 16384;
constexpr long long kMaxBmpPixels = 64LL * 1024 * 1024;

// Decodes a complete BMP file; raises EInvalidGraphic naming what is wrong.
// Information headers of 12, 40, 52, 56, 108 and 124 bytes are read; 32-bit
// pixels may be plain or bit fields with the usual masks (alpha is dropped).
// A palette index beyond the palette's entries is an error. Bytes after the
// pixel rows are ignored.
TBmpImage DecodeBmp(std::span<const std::uint8_t> file);

// Encodes pixels as a bottom-up BMP file with a 40-byte information header.
// With 1, 4 or 8 bits each pixel takes the nearest palette entry (a palette of
// the right size is made from the pixels when `palette` is empty: their own
// colours when they fit, else a fixed palette of the depth). Only the first
// 2^bits entries of a longer palette are used. Raises EInvalidGraphic for an
// empty surface or another depth.
std::vector<std::uint8_t> EncodeBmp(const TPixelSurface& pixels, int bits_per_pixel,
                                    const std::vector<TColor>& palette);

// The palette EncodeBmp uses for `pixels` when given none.
std::vector<TColor> MakeBmpPalette(const TPixelSurface& pixels, int bits_per_pixel);

}  // namespace zb
