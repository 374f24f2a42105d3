// The window icon enlarged for the desktop's icon theme: every icon pixel
// becomes a whole square of pixels, so the pixel art stays sharp.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/Canvas.h"

namespace zb {

struct TScaledIcon {
  TPixelSurface Surface;
  // Opacity per pixel, row by row from the top: 0 transparent, 255 opaque.
  std::vector<std::uint8_t> Alpha;
};

// The icon (`surface` with `opacity`, one value per pixel) on a square canvas of
// `side` pixels: enlarged by the largest whole factor that fits and centred, with
// a transparent border where the factor leaves room (a 32-pixel icon on a 48
// canvas keeps its size and gets an 8-pixel border). Raises std::invalid_argument
// when the icon is empty, larger than the canvas, or `opacity` has the wrong size.
TScaledIcon ScaleIcon(const TPixelSurface& surface, std::span<const std::uint8_t> opacity,
                      int side);

}  // namespace zb
