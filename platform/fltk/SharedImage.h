// The client area's pixels in an X shared-memory image (MIT-SHM): written in
// place in the server's own pixel layout and put on the window without the
// pixels passing through the connection to the server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class Fl_Window;

namespace zb {

class TSharedImage {
 public:
  // An image of `width` by `height` on FLTK's display, or one that is not
  // Ready when the server lacks MIT-SHM, its visual is not 24-bit true colour
  // in 32-bit little-endian pixels, or the segment cannot be made or attached.
  TSharedImage(int width, int height);
  ~TSharedImage();
  TSharedImage(const TSharedImage&) = delete;
  TSharedImage& operator=(const TSharedImage&) = delete;

  bool Ready() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The first pixel (0x00RRGGBB); row y starts Stride() * y pixels further on.
  std::uint32_t* Pixels();
  std::ptrdiff_t Stride() const;

  // Puts `w` by `h` pixels from (x, y) of the image at (to_x, to_y) of
  // `window` (shown), unclipped, through the image's own graphics context. The
  // request waits in Xlib's buffer until the next flush.
  void Put(const Fl_Window& window, int x, int y, int w, int h, int to_x, int to_y);

 private:
  struct TSegment;
  int width_;
  int height_;
  std::unique_ptr<TSegment> segment_;  // null when not ready
};

}  // namespace zb
