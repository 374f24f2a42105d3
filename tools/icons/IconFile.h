// A Windows icon file (.ico) holding one picture per size, each stored as a
// PNG file: Windows (from Vista on) reads PNG pictures in icon files at every
// size, and they keep the icon's opacity per pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace zb {

struct TIconFileImage {
  int Side = 0;                   // a square picture, 1 to 256 pixels a side
  std::vector<std::uint8_t> Png;  // the picture as a PNG file
};

// The icon file with `images` in their order. Raises std::invalid_argument for
// a side out of range or no images.
std::vector<std::uint8_t> EncodeIconFile(const std::vector<TIconFileImage>& images);

}  // namespace zb
