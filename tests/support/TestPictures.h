// Pictures for the drawing tests: two small pictures of one image list, the
// first with transparent pixels at its edges and inside, the second wholly
// opaque; and the drawing rule of a named picture read independently of the
// canvas, for the tests' own windows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/CanvasEcho.h"
#include "platform/graphics/ImageList.h"

namespace zb::test {

// `list` made `width` by `height`, holding the two pictures of `seed`'s colours.
inline void FillTwoPictures(TImageList& list, int seed, int width, int height) {
  list.SetWidth(width);
  list.SetHeight(height);
  for (int k = 0; k < 2; ++k) {
    std::vector<TColor> colour;
    std::vector<std::uint8_t> opaque;
    for (int i = 0; i < width * height; ++i) {
      colour.push_back(RGB((seed * 37 + i * 5) & 0xFF, (k * 90 + i) & 0xFF, seed & 0xFF));
      opaque.push_back(k == 1 || (i % 7 != 0 && i % 6 != 5) ? 1 : 0);
    }
    list.AddPicture(colour, opaque);
  }
}

// Calls paint(x, y, colour) for each pixel that `picture`, placed at (x, y),
// paints within `part`: all of an opaque one, the opaque runs of a masked one.
template <class Paint>
void PaintPicture(const TRect& part, int x, int y, const TNamedPicture& picture, Paint paint) {
  if (picture.Colour != nullptr) {
    for (int py = part.Top; py < part.Bottom; ++py)
      for (int px = part.Left; px < part.Right; ++px)
        paint(px, py, picture.Colour[(py - y) * picture.Stride + (px - x)]);
    return;
  }
  for (const TOpaqueRuns::TRun& run : picture.Runs->Runs())
    for (int px = run.Left; px < run.Right; ++px)
      if (part.Contains(x + px, y + run.Row))
        paint(x + px, y + run.Row, picture.Runs->Colours()[run.First + (px - run.Left)]);
}

}  // namespace zb::test
