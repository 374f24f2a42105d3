// Enlarging a part of a pixel surface by a whole scale, and the largest scale that fits.
#include "platform/PixelScale.h"

#include <algorithm>
#include <cstring>

namespace zb {

int LargestFittingScale(int width, int height, int room_width, int room_height) {
  if (width < 1 || height < 1) return 1;
  return std::max(1, std::min(room_width / width, room_height / height));
}

namespace {

constexpr std::uint32_t Swapped(TColor c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// One row of `count` pixels, each `Scale` times. A scale known when compiling
// lets the compiler unroll the copies; larger ones take the general loop.
template <int Scale, TPixelOrder Order>
void EnlargeRow(const TColor* from, int count, std::uint32_t* to, int scale) {
  const int n = Scale > 0 ? Scale : scale;
  for (int x = 0; x < count; ++x, to += n) {
    const std::uint32_t value = Order == TPixelOrder::AsCanvas ? from[x] : Swapped(from[x]);
    for (int k = 0; k < n; ++k) to[k] = value;
  }
}

template <TPixelOrder Order>
void EnlargeRowTo(const TColor* from, int count, std::uint32_t* to, int scale) {
  switch (scale) {
    case 1:
      return EnlargeRow<1, Order>(from, count, to, scale);
    case 2:
      return EnlargeRow<2, Order>(from, count, to, scale);
    case 3:
      return EnlargeRow<3, Order>(from, count, to, scale);
    case 4:
      return EnlargeRow<4, Order>(from, count, to, scale);
    default:
      return EnlargeRow<0, Order>(from, count, to, scale);
  }
}

}  // namespace

void EnlargeTo(const TPixelSurface& source, const TRect& part, int scale, std::uint32_t* to,
               std::ptrdiff_t stride, TPixelOrder order) {
  const std::size_t row_width = static_cast<std::size_t>(part.Width()) * scale;
  for (int y = part.Top; y < part.Bottom; ++y) {
    // One enlarged row, then its copies below it.
    const TColor* from = source.Row(y) + part.Left;
    if (order == TPixelOrder::AsCanvas) {
      EnlargeRowTo<TPixelOrder::AsCanvas>(from, part.Width(), to, scale);
    } else {
      EnlargeRowTo<TPixelOrder::RedBlueSwapped>(from, part.Width(), to, scale);
    }
    for (int copy = 1; copy < scale; ++copy)
      std::memcpy(to + copy * stride, to, row_width * sizeof(std::uint32_t));
    to += scale * stride;
  }
}

TRect Enlarge(const TPixelSurface& source, const TRect& from, int scale, std::vector<TColor>& out) {
  out.clear();
  const TRect part = Intersect(from, source.BoundsRect());
  if (part.IsEmpty() || scale < 1) return TRect{};
  const std::ptrdiff_t row_width = static_cast<std::ptrdiff_t>(part.Width()) * scale;
  out.resize(static_cast<std::size_t>(row_width) * part.Height() * scale);
  EnlargeTo(source, part, scale, out.data(), row_width);
  return part;
}

}  // namespace zb
