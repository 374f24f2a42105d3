// TOpaqueRuns: a masked picture kept as the runs of opaque pixels along its
// rows, their colours packed one run after another, so that drawing it reads
// only the pixels it paints and no mask at all.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace zb {

class TOpaqueRuns {
 public:
  struct TRun {
    int Row;
    int Left;           // the run's first opaque pixel
    int Right;          // one past its last
    std::size_t First;  // where its colours start in Colours()
  };

  TOpaqueRuns() = default;
  // From a w by h picture, `stride` pixels a row: the pixels whose `opaque`
  // byte is non-zero, their colours' top byte cleared.
  TOpaqueRuns(const TColor* colour, const std::uint8_t* opaque, int w, int h, int stride);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Row by row from the top, left to right within a row.
  const std::vector<TRun>& Runs() const { return runs_; }
  const TColor* Colours() const { return colours_.data(); }
  // The smallest rectangle holding every opaque pixel, in the picture's own
  // pixels; empty when none is opaque.
  const TRect& OpaqueBounds() const { return opaque_bounds_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<TRun> runs_;
  std::vector<TColor> colours_;
  TRect opaque_bounds_;
};

// Whether test(y, left, right, colours) holds for each opaque run of
// `picture`, placed with its top-left at (x, y), that lies within `area`, cut
// to it, top to bottom (`colours` are the run's from `left` on); stops at the
// first that fails.
template <class F>
bool AllRunsWithin(const TOpaqueRuns& picture, int x, int y, const TRect& area, F test) {
  for (const TOpaqueRuns::TRun& run : picture.Runs()) {
    const long long py = static_cast<long long>(y) + run.Row;
    if (py < area.Top) continue;
    if (py >= area.Bottom) break;  // the runs go down the rows
    const long long run_left = static_cast<long long>(x) + run.Left;
    const int left = static_cast<int>(std::max<long long>(run_left, area.Left));
    const int right =
        static_cast<int>(std::min<long long>(run_left + (run.Right - run.Left), area.Right));
    if (left >= right) continue;
    if (!test(static_cast<int>(py), left, right, picture.Colours() + run.First + (left - run_left)))
      return false;
  }
  return true;
}

// Calls f(y, left, right, colours) for each of those runs.
template <class F>
void ForEachRunWithin(const TOpaqueRuns& picture, int x, int y, const TRect& area, F f) {
  AllRunsWithin(picture, x, y, area, [&](int py, int left, int right, const TColor* colours) {
    f(py, left, right, colours);
    return true;
  });
}

}  // namespace zb
