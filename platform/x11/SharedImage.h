// The client area's pixels in an X shared-memory image (MIT-SHM): written in
// place in the server's own pixel layout and put on the window without the
// pixels passing through the connection to the server. Plain Xlib: the window
// toolkit hands over its display connection and the window's X id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct _XDisplay;

namespace zb {

class TSharedImage {
 public:
  // An image of `width` by `height` on `display`'s default visual, or one that
  // is not Ready when the server lacks MIT-SHM, its visual is not 24-bit true
  // colour in 32-bit little-endian pixels, or the segment cannot be made or
  // attached. The display must outlive the image.
  TSharedImage(_XDisplay* display, int width, int height);
  ~TSharedImage();
  TSharedImage(const TSharedImage&) = delete;
  TSharedImage& operator=(const TSharedImage&) = delete;

  bool Ready() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The first pixel (0x00RRGGBB); row y starts Stride() * y pixels further on.
  std::uint32_t* Pixels();
  std::ptrdiff_t Stride() const;

  // Puts `w` by `h` pixels from (x, y) of the image at (to_x, to_y) of the X
  // window `window` (mapped), unclipped, through the image's own graphics
  // context. The request waits in Xlib's buffer until the next flush.
  void Put(unsigned long window, int x, int y, int w, int h, int to_x, int to_y);

  // Reads `w` by `h` pixels from (x, y) of the drawable `drawable` (a window or
  // the root) into the image, packed: row r starts at Pixels() + r * w. False
  // when they do not fit in the image or the area is not all on the drawable
  // (the server's error goes to the display's error handler).
  bool Get(unsigned long drawable, int x, int y, int w, int h);

 private:
  struct TSegment;
  _XDisplay* display_;
  int width_;
  int height_;
  std::unique_ptr<TSegment> segment_;  // null when not ready
};

}  // namespace zb
