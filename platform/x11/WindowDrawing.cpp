// Fills and pictures drawn by the X server on the window, the pictures kept
// there as pixmaps (and clip masks) made once each.
#include "platform/x11/WindowDrawing.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>

namespace zb {

struct TWindowDrawing::TKept {
  std::uint64_t Content = 0;
  const void* Pixels = nullptr;
  Pixmap Colour = None;
  Pixmap Mask = None;    // for a masked picture
  GC Context = nullptr;  // a masked picture's, with its mask as the clip
  long long Size = 0;    // window pixels
};

namespace {

// The server's pixel for a canvas colour (0x00BBGGRR): 0x00RRGGBB.
unsigned long ServerPixel(TColor c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

bool Drawable(Display* display) {
  const int screen = DefaultScreen(display);
  const Visual* visual = DefaultVisual(display, screen);
  return visual->c_class == TrueColor && DefaultDepth(display, screen) == 24 &&
         visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

}  // namespace

TWindowDrawing::TWindowDrawing(Display* display, unsigned long window, int left, int top, int scale)
    : display_(display), window_(window), left_(left), top_(top), scale_(scale) {
  if (display == nullptr || window == 0 || scale < 1 || !Drawable(display)) return;
  XGCValues values{};
  values.graphics_exposures = False;  // the sources are pixmaps, always whole
  context_ = XCreateGC(display, window, GCGraphicsExposures, &values);
}

TWindowDrawing::~TWindowDrawing() {
  for (auto& kept : kept_) Forget(*kept);
  if (context_ != nullptr) XFreeGC(display_, context_);
}

void TWindowDrawing::Forget(TKept& kept) {
  if (kept.Context != nullptr) XFreeGC(display_, kept.Context);
  if (kept.Mask != None) XFreePixmap(display_, kept.Mask);
  if (kept.Colour != None) XFreePixmap(display_, kept.Colour);
  kept_pixels_ -= kept.Size;
}

bool TWindowDrawing::Fill(const TRect& part, TColor colour) {
  if (!Ready()) return false;
  const unsigned long pixel = ServerPixel(colour);
  if (pixel != foreground_) {
    XSetForeground(display_, context_, pixel);
    foreground_ = pixel;
  }
  XFillRectangle(display_, window_, context_, left_ + part.Left * scale_, top_ + part.Top * scale_,
                 static_cast<unsigned>(part.Width() * scale_),
                 static_cast<unsigned>(part.Height() * scale_));
  return true;
}

bool TWindowDrawing::Picture(const TRect& part, int x, int y, const TNamedPicture& picture) {
  if (!Ready()) return false;
  TKept* kept = Kept(picture);
  if (kept == nullptr) return false;
  const int s = scale_;
  GC gc = context_;
  if (kept->Context != nullptr) {
    gc = kept->Context;
    XSetClipOrigin(display_, gc, left_ + x * s, top_ + y * s);
  }
  XCopyArea(display_, kept->Colour, window_, gc, (part.Left - x) * s, (part.Top - y) * s,
            static_cast<unsigned>(part.Width() * s), static_cast<unsigned>(part.Height() * s),
            left_ + part.Left * s, top_ + part.Top * s);
  return true;
}

TWindowDrawing::TKept* TWindowDrawing::Kept(const TNamedPicture& picture) {
  // Kept from the most recently drawn to the least: each one found moves to
  // the front, so that a frame's pictures (the ball, the bar) are found first.
  for (auto k = kept_.begin(); k != kept_.end(); ++k) {
    if ((*k)->Content != picture.Content || (*k)->Pixels != picture.Pixels()) continue;
    std::rotate(kept_.begin(), k, k + 1);
    return kept_.front().get();
  }
  const int w = picture.Width, h = picture.Height, s = scale_;
  if (w < 1 || h < 1 || static_cast<long long>(w) * h > kLargestPicture) return nullptr;
  const int sw = w * s, sh = h * s;
  const long long size = static_cast<long long>(sw) * sh;
  // Room for it: the pictures drawn longest ago, at the back, go.
  while (!kept_.empty() && kept_pixels_ + size > kKeptPixels) {
    Forget(*kept_.back());
    kept_.pop_back();
  }

  // The picture enlarged, in the server's pixels, and for a masked one its
  // mask as a bitmap (bit x % 8 of byte x / 8 of each row, set where opaque).
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size), 0);
  const int mask_stride = (sw + 7) / 8;
  std::vector<char> mask;
  auto put = [&](int gx, int gy, TColor c) {
    const std::uint32_t p = static_cast<std::uint32_t>(ServerPixel(c));
    for (int dy = 0; dy < s; ++dy) {
      std::uint32_t* row = pixels.data() + static_cast<std::size_t>(gy * s + dy) * sw + gx * s;
      std::fill(row, row + s, p);
    }
  };
  if (picture.Colour != nullptr) {
    for (int gy = 0; gy < h; ++gy)
      for (int gx = 0; gx < w; ++gx)
        put(gx, gy, picture.Colour[static_cast<std::size_t>(gy) * picture.Stride + gx]);
  } else if (picture.Runs != nullptr) {
    mask.assign(static_cast<std::size_t>(mask_stride) * sh, 0);
    const TColor* colours = picture.Runs->Colours();
    for (const TOpaqueRuns::TRun& run : picture.Runs->Runs()) {
      for (int gx = run.Left; gx < run.Right; ++gx) {
        put(gx, run.Row, colours[run.First + static_cast<std::size_t>(gx - run.Left)]);
        for (int dy = 0; dy < s; ++dy)
          for (int dx = 0; dx < s; ++dx) {
            const int mx = gx * s + dx;
            mask[static_cast<std::size_t>(run.Row * s + dy) * mask_stride + mx / 8] |=
                static_cast<char>(1 << (mx % 8));
          }
      }
    }
  } else {
    return nullptr;
  }

  auto kept = std::make_unique<TKept>();
  kept->Content = picture.Content;
  kept->Pixels = picture.Pixels();
  kept->Size = size;
  kept->Colour =
      XCreatePixmap(display_, window_, static_cast<unsigned>(sw), static_cast<unsigned>(sh), 24);
  XImage image{};
  image.width = sw;
  image.height = sh;
  image.format = ZPixmap;
  image.data = reinterpret_cast<char*>(pixels.data());
  image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = image.byte_order;
  image.bitmap_pad = 32;
  image.depth = 24;
  image.bytes_per_line = sw * 4;
  image.bits_per_pixel = 32;
  image.red_mask = 0xFF0000;
  image.green_mask = 0xFF00;
  image.blue_mask = 0xFF;
  XInitImage(&image);
  XPutImage(display_, kept->Colour, context_, &image, 0, 0, 0, 0, static_cast<unsigned>(sw),
            static_cast<unsigned>(sh));
  if (!mask.empty()) {
    kept->Mask = XCreateBitmapFromData(display_, window_, mask.data(), static_cast<unsigned>(sw),
                                       static_cast<unsigned>(sh));
    XGCValues values{};
    values.graphics_exposures = False;
    values.clip_mask = kept->Mask;
    kept->Context = XCreateGC(display_, window_, GCGraphicsExposures | GCClipMask, &values);
  }
  kept_pixels_ += size;
  kept_.insert(kept_.begin(), std::move(kept));
  return kept_.front().get();
}

}  // namespace zb
