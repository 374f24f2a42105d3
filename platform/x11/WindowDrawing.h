// Drawing the canvas's fills and named pictures on an X window in the server
// itself: each picture sent once, enlarged, as a server pixmap (with its mask
// as a clip mask where it has transparent pixels), then drawn by a copy
// request, and each fill sent as a fill request. A frame's moving pictures
// then cost the program a few small requests instead of writing their pixels
// into the image the server reads. Plain Xlib, like the shared image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/CanvasEcho.h"

struct _XDisplay;
struct _XGC;

namespace zb {

class TWindowDrawing : public ICanvasEcho {
 public:
  // Draws on the X window `window` of `display`, game pixel (0, 0) at window
  // pixel (left, top), each game pixel `scale` by `scale`. Not Ready when the
  // display's default visual is not 24-bit true colour with 8 bits a primary
  // in the order the colours are turned into. The display must outlive it.
  TWindowDrawing(_XDisplay* display, unsigned long window, int left, int top, int scale);
  ~TWindowDrawing() override;
  TWindowDrawing(const TWindowDrawing&) = delete;
  TWindowDrawing& operator=(const TWindowDrawing&) = delete;

  bool Ready() const { return context_ != nullptr; }

  bool Fill(const TRect& part, TColor colour) override;
  // Refused for a picture larger than the server is asked to keep.
  bool Picture(const TRect& part, int x, int y, const TNamedPicture& picture) override;

  // The largest picture sent to the server, in game pixels, and how many
  // window pixels of pictures it keeps at most (the least recently drawn go
  // first).
  static constexpr long long kLargestPicture = 160 * 160;
  static constexpr long long kKeptPixels = 4'000'000;

 private:
  struct TKept;
  // The server's copy of `picture`, sent now if it has none; null when the
  // picture is too large.
  TKept* Kept(const TNamedPicture& picture);
  void Forget(TKept& kept);

  _XDisplay* display_;
  unsigned long window_;
  int left_, top_, scale_;
  _XGC* context_ = nullptr;  // for fills and opaque pictures: no clip
  unsigned long foreground_ = ~0UL;
  std::vector<std::unique_ptr<TKept>> kept_;  // the most recently drawn first
  long long kept_pixels_ = 0;
};

}  // namespace zb
