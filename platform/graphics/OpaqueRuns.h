// TOpaqueRuns: a masked picture kept as the runs of opaque pixels along its
// rows, their colours packed one run after another, so that drawing it reads
// only the pixels it paints and no mask at all.
#pragma once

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

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<TRun> runs_;
  std::vector<TColor> colours_;
};

}  // namespace zb
