// Cutting a masked picture into runs of opaque pixels.
#include "platform/graphics/OpaqueRuns.h"

namespace zb {

TOpaqueRuns::TOpaqueRuns(const TColor* colour, const std::uint8_t* opaque, int w, int h,
                         int stride) {
  // A picture refused here stays 0 by 0 with no runs, as the size is stored only below.
  if (w <= 0 || h <= 0 || colour == nullptr || opaque == nullptr) return;
  width_ = w;
  height_ = h;
  for (int y = 0; y < h; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    int x = 0;
    while (x < w) {
      while (x < w && opaque[row + x] == 0) ++x;
      if (x == w) break;
      const int left = x;
      while (x < w && opaque[row + x] != 0) ++x;
      // Must precede the appending of the run's colours, so that the count is still their start: a
      // first row masked 0 1 1 0 1 gives [1, 3) with First 0, then [4, 5) with First 2.
      runs_.push_back(TRun{y, left, x, colours_.size()});
      opaque_bounds_ = Union(opaque_bounds_, TRect{left, y, x, y + 1});
      for (int i = left; i < x; ++i) colours_.push_back(colour[row + i] & kColorMask);
    }
  }
}

}  // namespace zb
