// Picture files written by the tools: PNG (8-bit RGB, or RGBA with an opacity
// per pixel, in stored deflate blocks with no compression library) and binary
// PPM, with the two checksums PNG needs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"

namespace zb {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

// 8-bit RGB PNG of the surface.
std::vector<std::uint8_t> EncodePng(const TPixelSurface& surface);
// 8-bit RGBA PNG of the surface with `alpha`, one opacity per pixel row by row
// from the top (0 transparent, 255 opaque). Raises std::invalid_argument when
// `alpha` does not hold exactly one value per pixel.
std::vector<std::uint8_t> EncodePng(const TPixelSurface& surface,
                                    std::span<const std::uint8_t> alpha);
// Binary PPM (P6) of the surface.
std::vector<std::uint8_t> EncodePpm(const TPixelSurface& surface);

// Writes `bytes` as the whole file `path`. Returns false when it cannot be written.
bool WriteBytesToFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes the surface to `path`, as PPM when the name ends in ".ppm", else as
// PNG. Returns false when the file cannot be written.
bool WriteImageFile(const std::string& path, const TPixelSurface& surface);

}  // namespace zb
