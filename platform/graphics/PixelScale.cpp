// Enlarging a part of a pixel surface by a whole scale, and the largest scale that fits.
#include "platform/graphics/PixelScale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "platform/graphics/PixelVectors.h"

namespace zb {

int LargestFittingScale(int width, int height, int room_width, int room_height) {
  if (width < 1 || height < 1) return 1;
  return std::max(1, std::min(room_width / width, room_height / height));
}

namespace {

// Red and blue swapped: of one pixel, or of each pixel of a vector of them.
template <class TPixels>
constexpr TPixels Swapped(TPixels c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// Game pixels as they are stored in the image.
template <TPixelOrder Order, class TPixels>
constexpr TPixels Shown(TPixels c) {
  if constexpr (Order == TPixelOrder::AsCanvas) {
    return c;
  } else {
    return Swapped(c);
  }
}

// One row of `count` pixels, each `Scale` times. A scale known when compiling
// lets the compiler unroll the copies; larger ones take the general loop. At
// scales 1 and 2 four pixels at a time go through a vector register.
template <int Scale, TPixelOrder Order>
void EnlargeRow(const TColor* from, int count, std::uint32_t* to, int scale) {
  const int n = Scale > 0 ? Scale : scale;
  int x = 0;
  if constexpr (Scale == 1 || Scale == 2) {
    for (; x + 4 <= count; x += 4, to += 4 * Scale) {
      const TPixels4 a = Shown<Order>(Load4(from + x));
      if constexpr (Scale == 1) {
        Store4(to, a);
      } else {
        Store4(to, __builtin_shufflevector(a, a, 0, 0, 1, 1));
        Store4(to + 4, __builtin_shufflevector(a, a, 2, 2, 3, 3));
      }
    }
  }
  for (; x < count; ++x, to += n) {
    const std::uint32_t value = Shown<Order>(from[x]);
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

// Copies `count` pixels from `from` to `to`, past the caches where the
// processor can: the lines are not read first, which a copy into lines not
// in the cache would do, and are not kept, for it is the window system that
// reads them next. The stores are ordered with the others by a fence
// (FinishStreamedCopies) before the window system is told of them.
void StreamCopy(const std::uint32_t* from, std::size_t count, std::uint32_t* to) {
#ifdef __SSE2__
  std::size_t i = 0;
  for (; i < count && reinterpret_cast<std::uintptr_t>(to + i) % 16 != 0; ++i)
    _mm_stream_si32(reinterpret_cast<int*>(to + i), static_cast<int>(from[i]));
  for (; i + 4 <= count; i += 4)
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
  for (; i < count; ++i) _mm_stream_si32(reinterpret_cast<int*>(to + i), static_cast<int>(from[i]));
#else
  std::memcpy(to, from, count * sizeof(std::uint32_t));
#endif
}

void FinishStreamedCopies() {
#ifdef __SSE2__
  _mm_sfence();
#endif
}

// The first pixel of each of 4 game pixels' squares at `to` (scale 1 or 2):
// at scale 2 every other pixel of the 8 read.
template <int Scale>
TPixels4 SquareCorners4(const std::uint32_t* to) {
  if constexpr (Scale == 1) {
    return Load4(to);
  } else {
    static_assert(Scale == 2);
    return __builtin_shufflevector(Load4(to), Load4(to + 4), 0, 2, 4, 6);
  }
}

// Whether any of the 8 game pixels from `from` differs from its square at `to`.
template <TPixelOrder Order, int Scale>
bool Differ8(const TColor* from, const std::uint32_t* to) {
  // Lanes that match are all ones.
  const auto same = (Shown<Order>(Load4(from)) == SquareCorners4<Scale>(to)) &
                    (Shown<Order>(Load4(from + 4)) == SquareCorners4<Scale>(to + 4 * Scale));
#ifdef __SSE2__
  return _mm_movemask_epi8(reinterpret_cast<__m128i>(same)) != 0xFFFF;
#else
  return !(same[0] && same[1] && same[2] && same[3]);
#endif
}

// The first of `count` game pixels from `from` whose square at `to` shows
// another colour, or `count`: at scales 1 and 2 eight at a time.
template <TPixelOrder Order>
int FirstDifference(const TColor* from, int count, const std::uint32_t* to, int scale) {
  int x = 0;
  if (scale == 1)
    while (x + 8 <= count && !Differ8<Order, 1>(from + x, to + x)) x += 8;
  if (scale == 2)
    while (x + 8 <= count && !Differ8<Order, 2>(from + x, to + 2 * x)) x += 8;
  while (x < count && Shown<Order>(from[x]) == to[x * scale]) ++x;
  return x;
}

// One past the last of `count` game pixels that differs (one is known to):
// from the end, eight at a time while a whole eight remains.
template <TPixelOrder Order>
int EndOfDifference(const TColor* from, int count, const std::uint32_t* to, int scale) {
  int end = count;
  if (scale == 1)
    while (end > 8 && !Differ8<Order, 1>(from + end - 8, to + end - 8)) end -= 8;
  if (scale == 2)
    while (end > 8 && !Differ8<Order, 2>(from + end - 8, to + 2 * (end - 8))) end -= 8;
  while (Shown<Order>(from[end - 1]) == to[(end - 1) * scale]) --end;
  return end;
}

// Writes `count` game pixels from `from` enlarged at `to`: the first of its
// `scale` rows, then that row copied to the others below it (streamed past
// the caches when `Streamed`).
template <TPixelOrder Order, bool Streamed = false>
void EnlargeSpan(const TColor* from, int count, std::uint32_t* to, std::ptrdiff_t stride,
                 int scale) {
  EnlargeRowTo<Order>(from, count, to, scale);
  const std::size_t n = static_cast<std::size_t>(count) * scale;
  for (int copy = 1; copy < scale; ++copy) {
    if constexpr (Streamed) {
      StreamCopy(to, n, to + copy * stride);
    } else {
      std::memcpy(to + copy * stride, to, n * sizeof(std::uint32_t));
    }
  }
}

template <TPixelOrder Order>
void EnlargeRows(const TPixelSurface& source, const TRect& part, int scale, std::uint32_t* to,
                 std::ptrdiff_t stride) {
  for (int y = part.Top; y < part.Bottom; ++y, to += scale * stride)
    EnlargeSpan<Order>(source.Row(y) + part.Left, part.Width(), to, stride, scale);
}

// Asks the processor to fetch the lines a row span covers, so that the misses
// of many rows overlap: the image's rows are far apart, and between frames
// other programs push them out of the cache.
template <class T>
void Prefetch(const T* first, std::size_t count) {
  constexpr std::size_t kLine = 64 / sizeof(T);
  for (std::size_t i = 0; i < count; i += kLine) __builtin_prefetch(first + i);
  __builtin_prefetch(first + count - 1);
}

template <TPixelOrder Order>
TRect RefreshRows(const TPixelSurface& source, const TRect& part, int scale, std::uint32_t* to,
                  std::ptrdiff_t stride) {
  const int width = part.Width();
  if (width <= 0) return TRect{};
  const std::ptrdiff_t row_step = scale * stride;
  constexpr int kAhead = 4;
  for (int y = part.Top; y < part.Bottom && y < part.Top + kAhead; ++y) {
    Prefetch(source.Row(y) + part.Left, static_cast<std::size_t>(width));
    Prefetch(to + (y - part.Top) * row_step, static_cast<std::size_t>(width) * scale);
  }
  TRect changed;
  for (int y = part.Top; y < part.Bottom; ++y, to += row_step) {
    // The span from the first to the last pixel that differs; rows that match
    // are only read.
    const TColor* from = source.Row(y) + part.Left;
    if (y + kAhead < part.Bottom) {
      Prefetch(source.Row(y + kAhead) + part.Left, static_cast<std::size_t>(width));
      Prefetch(to + kAhead * row_step, static_cast<std::size_t>(width) * scale);
    }
    const int first = FirstDifference<Order>(from, width, to, scale);
    if (first == width) continue;
    const int end =
        first + EndOfDifference<Order>(from + first, width - first, to + first * scale, scale);
    EnlargeSpan<Order, true>(from + first, end - first, to + first * scale, stride, scale);
    changed = Union(changed, TRect{part.Left + first, y, part.Left + end, y + 1});
  }
  if (scale > 1) FinishStreamedCopies();
  return changed;
}

}  // namespace

void EnlargeTo(const TPixelSurface& source, const TRect& part, int scale, std::uint32_t* to,
               std::ptrdiff_t stride, TPixelOrder order) {
  if (order == TPixelOrder::AsCanvas) {
    EnlargeRows<TPixelOrder::AsCanvas>(source, part, scale, to, stride);
  } else {
    EnlargeRows<TPixelOrder::RedBlueSwapped>(source, part, scale, to, stride);
  }
}

TRect RefreshEnlarged(const TPixelSurface& source, const TRect& part, int scale, std::uint32_t* to,
                      std::ptrdiff_t stride, TPixelOrder order) {
  if (order == TPixelOrder::AsCanvas)
    return RefreshRows<TPixelOrder::AsCanvas>(source, part, scale, to, stride);
  return RefreshRows<TPixelOrder::RedBlueSwapped>(source, part, scale, to, stride);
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
