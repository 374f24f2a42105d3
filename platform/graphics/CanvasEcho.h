// ICanvasEcho: whoever repeats a canvas's fills and named pictures where the
// canvas is shown (a window host, drawing them in the display server from
// pictures it keeps there), so that those pixels need not be uploaded. The
// canvas still keeps every pixel itself, writing what the echo repeated when
// its surface is next read; what the echo repeated is left out of its changed
// area.
#pragma once

#include <cstdint>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/OpaqueRuns.h"

namespace zb {

// A picture drawn with TCanvas::DrawPicture under a content number: its pixels
// never change while that number names them.
struct TNamedPicture {
  std::uint64_t Content = 0;
  int Width = 0;
  int Height = 0;
  // An opaque picture, `Stride` pixels a row; or null, and then ...
  const TColor* Colour = nullptr;
  int Stride = 0;
  // ... a masked one, cut into its opaque runs.
  const TOpaqueRuns* Runs = nullptr;
  // What tells one picture from another under the same content number.
  const void* Pixels() const {
    return Colour != nullptr ? static_cast<const void*>(Colour) : static_cast<const void*>(Runs);
  }
};

class ICanvasEcho {
 public:
  virtual ~ICanvasEcho() = default;
  // `part` (on the surface, within the clip) filled with `colour`. Returns
  // whether it was repeated.
  virtual bool Fill(const TRect& part, TColor colour) = 0;
  // The part `part` of `picture`, placed with its top-left at (x, y), drawn:
  // for a masked picture, its opaque pixels within `part`. Returns whether it
  // was repeated.
  virtual bool Picture(const TRect& part, int x, int y, const TNamedPicture& picture) = 0;
};

}  // namespace zb
