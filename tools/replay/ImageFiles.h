// Pictures of the window for the replay's screenshot: the canvas with the
// visible picture controls over it, written as PNG (stored deflate blocks,
// no compression library) or binary PPM.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Forms.h"

namespace zb {

// What the window shows: its client canvas, with each visible picture
// control's picture drawn over its rectangle.
TPixelSurface ComposeWindow(const TForm& form);

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

// 8-bit RGB PNG of the surface.
std::vector<std::uint8_t> EncodePng(const TPixelSurface& surface);
// Binary PPM (P6) of the surface.
std::vector<std::uint8_t> EncodePpm(const TPixelSurface& surface);

// Writes the surface to `path`, as PPM when the name ends in ".ppm", else as
// PNG. Returns false when the file cannot be written.
bool WriteImageFile(const std::string& path, const TPixelSurface& surface);

}  // namespace zb
