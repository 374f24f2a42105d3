// Whole-pixel enlargement of the playfield: each game pixel shows as a square
// of scale by scale window pixels, and window pixels map back to game pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/Canvas.h"

namespace zb {

// a divided by b (b > 0), rounded towards minus infinity: the game pixel of a
// window offset, also left of or above the playfield.
constexpr int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The window rectangle that shows game rectangle `r`.
constexpr TRect ScaledRect(const TRect& r, int scale) {
  return TRect{r.Left * scale, r.Top * scale, r.Right * scale, r.Bottom * scale};
}

// The game rectangle whose pixels window rectangle `r` (relative to the
// playfield's origin) touches, even in part.
constexpr TRect GameRectCovering(const TRect& r, int scale) {
  return TRect{FloorDiv(r.Left, scale), FloorDiv(r.Top, scale), -FloorDiv(-r.Right, scale),
               -FloorDiv(-r.Bottom, scale)};
}

// The largest whole scale at which `width` by `height` fits in `room_width` by
// `room_height`; 1 when not even that fits.
int LargestFittingScale(int width, int height, int room_width, int room_height);

// How the pixels are laid out where they go: as the canvas keeps them (red in
// the lowest byte), or with red and blue swapped (an X server's 24-bit pixels).
enum class TPixelOrder { AsCanvas, RedBlueSwapped };

// Enlarges `part` of `source` (which must lie on it) by `scale` (at least 1)
// to `to`: row y of the enlarged part starts at to + y * stride.
void EnlargeTo(const TPixelSurface& source, const TRect& part, int scale, std::uint32_t* to,
               std::ptrdiff_t stride, TPixelOrder order = TPixelOrder::AsCanvas);

// Brings `to`, the enlarged image of `part` of `source` as EnlargeTo lays it
// out, up to date with the source, writing only the span of each row whose
// pixels differ. Each `scale` by `scale` square of `to` must be of one colour,
// as EnlargeTo leaves them: its top-left pixel is compared for all of it.
// Returns the smallest rectangle of `source` holding every game pixel that
// changed; empty when none did.
TRect RefreshEnlarged(const TPixelSurface& source, const TRect& part, int scale, std::uint32_t* to,
                      std::ptrdiff_t stride, TPixelOrder order = TPixelOrder::AsCanvas);

// Enlarges the part of `from` that lies on `source` by `scale` into `out`,
// row after row, each row `scale` times the part's width. Returns that part
// (empty when `from` misses the surface or `scale` is below 1; `out` is then
// left empty).
TRect Enlarge(const TPixelSurface& source, const TRect& from, int scale, std::vector<TColor>& out);

}  // namespace zb
