// A DIB section in a memory device context.
#include "platform/win32/BitmapSection.h"

namespace zb {

// Each early return leaves pixels_ null, so Ready() is false, and the destructor frees whatever
// was made before it.
TBitmapSection::TBitmapSection(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  // Four bytes a pixel leave no padding at a row's end, which is why Stride() can equal the width.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  dc_ = CreateCompatibleDC(nullptr);
  if (dc_ == nullptr) return;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap_ == nullptr || bits == nullptr) return;
  replaced_ = SelectObject(dc_, bitmap_);
  pixels_ = static_cast<std::uint32_t*>(bits);
}

TBitmapSection::~TBitmapSection() {
  // GDI does not delete a bitmap still selected into a context, so the earlier one goes back
  // first.
  if (replaced_ != nullptr) SelectObject(dc_, replaced_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  if (dc_ != nullptr) DeleteDC(dc_);
}

void TBitmapSection::Put(HDC to, int x, int y, const RECT& part) const {
  if (!Ready()) return;
  BitBlt(to, x, y, part.right - part.left, part.bottom - part.top, dc_, part.left, part.top,
         SRCCOPY);
}

}  // namespace zb
