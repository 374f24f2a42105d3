// Comparing the canvas with the loaded pictures, pixel by pixel.
#include "tests/support/PictureChecks.h"

#include "game/Tuning.h"

namespace zb {

namespace {

bool OnCanvas(const TCanvas& canvas, int x, int y) {
  return x >= 0 && y >= 0 && x < canvas.Width() && y < canvas.Height();
}

}  // namespace

TColor DrawnPixel(const TImageList& list, int index, int px, int py, TColor below) {
  const std::size_t i = static_cast<std::size_t>(py) * list.Width() + px;
  const bool opaque = !list.Masked() || list.PictureOpaque(index)[i] != 0;
  return (opaque ? list.PictureColour(index)[i] : below) & kColorMask;
}

int PictureMismatches(const TCanvas& canvas, const TImageList& list, int index, int x, int y,
                      TColor ground) {
  int wrong = 0;
  for (int py = 0; py < list.Height(); ++py)
    for (int px = 0; px < list.Width(); ++px) {
      if (!OnCanvas(canvas, x + px, y + py)) continue;
      const TColor want = DrawnPixel(list, index, px, py, ground);
      wrong += (canvas.Pixel(x + px, y + py) & kColorMask) != want;
    }
  return wrong;
}

int PixelsNot(const TCanvas& canvas, const TRect& area, TColor colour, const TRect& except) {
  int wrong = 0;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) {
      if (!OnCanvas(canvas, x, y) || except.Contains(x, y)) continue;
      wrong += (canvas.Pixel(x, y) & kColorMask) != (colour & kColorMask);
    }
  return wrong;
}

bool StandsOut(const TImageList& list, int index, TColor ground) {
  for (int py = 0; py < list.Height(); ++py)
    for (int px = 0; px < list.Width(); ++px)
      if (DrawnPixel(list, index, px, py, ground) != (ground & kColorMask)) return true;
  return false;
}

int ReadDigit(const TCanvas& canvas, const TImageList& digits, int x, int y) {
  if (!OnCanvas(canvas, x, y) || !OnCanvas(canvas, x + digits.Width() - 1, y + digits.Height() - 1))
    return -1;
  int found = -1;
  for (int d = 0; d < digits.Count(); ++d) {
    // A place shows a digit only when every pixel of its cell is that digit's;
    // the digits are drawn opaque, so the ground below plays no part.
    if (PictureMismatches(canvas, digits, d, x, y, clNone) != 0) continue;
    if (found >= 0) return -1;  // two digit pictures alike: the place says nothing
    found = d;
  }
  return found;
}

std::string ReadCounter(const TCanvas& canvas, const TImageList& digits, int x, int y) {
  std::string out;
  for (int p = 0; p < 8; ++p) {
    const int d = ReadDigit(canvas, digits, x + p * DigitWidth, y);
    out += d == 10 ? '_' : d < 0 ? '?' : static_cast<char>('0' + d);
  }
  return out;
}

}  // namespace zb
