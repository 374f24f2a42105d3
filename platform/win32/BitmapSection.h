// The client area's enlarged picture in memory that GDI copies to the window:
// a top-down 32-bit device-independent bitmap whose pixels the program writes
// directly (blue in the lowest byte), selected into a memory device context.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/WindowsApi.h"

namespace zb {

class TBitmapSection {
 public:
  // A `width` by `height` bitmap, every pixel black; Ready() says whether
  // GDI gave one.
  TBitmapSection(int width, int height);
  ~TBitmapSection();
  TBitmapSection(const TBitmapSection&) = delete;
  TBitmapSection& operator=(const TBitmapSection&) = delete;

  bool Ready() const { return pixels_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t* Pixels() { return pixels_; }
  std::ptrdiff_t Stride() const { return width_; }  // in pixels

  // Copies `part` of the bitmap to (x, y) of `to`, both in pixels.
  void Put(HDC to, int x, int y, const RECT& part) const;

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ replaced_ = nullptr;  // what the memory context held before
  std::uint32_t* pixels_ = nullptr;
};

}  // namespace zb
