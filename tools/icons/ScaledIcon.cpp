// Enlarging the icon by a whole factor onto a transparent square canvas.
#include "tools/icons/ScaledIcon.h"

#include <algorithm>
#include <stdexcept>

namespace zb {

// Checks the icon and the canvas size first, then works out one whole factor for both axes and
// copies pixels and opacity in the same pass, so the two stay aligned.
TScaledIcon ScaleIcon(const TPixelSurface& surface, std::span<const std::uint8_t> opacity,
                      int side) {
  const int w = surface.Width();
  const int h = surface.Height();
  if (surface.Empty()) throw std::invalid_argument("the icon has no pixels");
  if (opacity.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    throw std::invalid_argument("the icon's opacity does not match its pixels");
  if (side < std::max(w, h))
    throw std::invalid_argument("a canvas of " + std::to_string(side) +
                                " pixels is smaller than the icon");

  // The checks above make the divisor at least 1 and the factor at least 1. A 20x10 icon on 48
  // gets factor 2, left 4 and top 14; an odd leftover pixel goes to the right or bottom.
  const int factor = side / std::max(w, h);
  const int left = (side - factor * w) / 2;
  const int top = (side - factor * h) / 2;
  TScaledIcon out{TPixelSurface(side, side, clBlack),
                  std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side, 0)};
  for (int y = 0; y < factor * h; ++y) {
    // Division rounds down, so factor neighbouring rows read the same source row.
    const int sy = y / factor;
    for (int x = 0; x < factor * w; ++x) {
      const int sx = x / factor;
      out.Surface.At(left + x, top + y) = surface.At(sx, sy);
      out.Alpha[static_cast<std::size_t>(top + y) * side + static_cast<std::size_t>(left + x)] =
          opacity[static_cast<std::size_t>(sy) * w + static_cast<std::size_t>(sx)];
    }
  }
  return out;
}

}  // namespace zb
