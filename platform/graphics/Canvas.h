// TCanvas: drawing on a retained pixel surface (the window's or a bitmap's), with a
// brush, a copy mode, clipping of every write, and a record of the area changed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/graphics/CanvasEcho.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/OpaqueRuns.h"
#include "platform/graphics/OwedDrawing.h"

namespace zb {

class TBitmap;

// The pixels of one surface, row by row from the top, 0x00BBGGRR each.
class TPixelSurface {
 public:
  TPixelSurface() = default;
  TPixelSurface(int width, int height, TColor fill = clWhite) { Resize(width, height, fill); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  TRect BoundsRect() const { return TRect{0, 0, width_, height_}; }

  // New size; every pixel becomes `fill`. Sizes below 1 give an empty surface.
  void Resize(int width, int height, TColor fill = clWhite);

  TColor* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const TColor* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  TColor* Data() { return pixels_.data(); }
  const TColor* Data() const { return pixels_.data(); }

  // Pixel access without drawing state; x, y must lie on the surface.
  TColor At(int x, int y) const { return Row(y)[x]; }
  TColor& At(int x, int y) { return Row(y)[x]; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<TColor> pixels_;
};

// The parts of a surface changed since they were last taken: a few rectangles,
// merged where they meet, so a frame's scattered small changes stay small.
class TChangedArea {
 public:
  static constexpr std::size_t kMaxRects = 8;

  void Add(const TRect& r);
  bool Empty() const { return rects_.empty(); }
  const std::vector<TRect>& Rects() const { return rects_; }
  TRect BoundingRect() const;
  std::vector<TRect> Take();

 private:
  std::vector<TRect> rects_;
};

class TBrush {
 public:
  TColor Color() const { return color_; }
  // Setting a colour makes a clear brush solid again.
  void SetColor(TColor c) {
    color_ = c & kColorMask;
    if (style_ == bsClear) style_ = bsSolid;
  }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle s) { style_ = s; }

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

// A number never given out before, for content drawn with TCanvas::DrawPicture.
std::uint64_t NewPictureContent();

class TCanvas {
 public:
  explicit TCanvas(TPixelSurface& surface) : surface_(surface) {}
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush& Brush() { return brush_; }
  const TBrush& Brush() const { return brush_; }
  TCopyMode CopyMode() const { return copy_mode_; }
  void SetCopyMode(TCopyMode m) { copy_mode_ = m; }

  // The surface, with every pixel drawn so far written on it.
  const TPixelSurface& Surface() const {
    Settle();
    return surface_;
  }
  int Width() const { return surface_.Width(); }
  int Height() const { return surface_.Height(); }

  // Limits every later write to `r` (and always to the surface); `std::nullopt`
  // lifts the limit.
  void SetClipRect(std::optional<TRect> r);
  // Limits every later write to the union of `rects` (none: nothing is written).
  void SetClipRegion(std::vector<TRect> rects) { clip_ = std::move(rects); }
  const std::optional<std::vector<TRect>>& ClipRegion() const { return clip_; }
  // The bounding rectangle of the area writes may reach now.
  TRect ClipRect() const;

  // Fills `r` with the brush colour (right and bottom edges excluded); a clear
  // brush paints nothing.
  void FillRect(const TRect& r);

  // Copies `src` of `source` to `dest` of this canvas, combined under CopyMode().
  // Rectangles of different sizes are stretched nearest-pixel. Source pixels
  // outside the source surface are not copied. The source may be this canvas,
  // with the rectangles overlapping: it is read as it was before the call.
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& src);

  // Copies `src` of `bitmap` to `dest`: pixels of `transparent` colour are left
  // unpainted while the brush is clear, else painted with the brush colour. The
  // copy mode plays no part.
  void BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& src, TColor transparent);

  // Draws a w by h opaque picture at (x, y): `colour` pixels (24 bits each, the
  // top byte clear) row by row with `stride` pixels a row.
  void DrawPicture(int x, int y, const TColor* colour, int w, int h, int stride);
  // The same, for a picture whose pixels never change while
  // `content` names them: a number its owner takes from NewPictureContent()
  // and takes anew whenever it changes them. On a canvas that remembers its
  // pictures, drawing one again where it was last drawn, unclipped, with
  // nothing written over it since, reads and writes nothing: those pixels are
  // already what the drawing would leave.
  void DrawPicture(int x, int y, const TColor* colour, int w, int h, int stride,
                   std::uint64_t content);

  // The same, for a masked picture cut into its opaque runs: only its opaque
  // pixels are painted, and no mask is read.
  void DrawPicture(int x, int y, const TOpaqueRuns& picture, std::uint64_t content);

  // Whether this canvas keeps track of the pictures drawn on it (above). Only
  // for a canvas whose surface changes through it alone. Such a canvas also
  // knows a fill over opaque pictures followed by the same pictures drawn
  // again in the same places (a whole repaint): those places end as they
  // were, and are left out of the changed area.
  void RememberPictures(bool remember);
  // Forgets them: the surface changed other than through the canvas.
  void ForgetPictures();

  // From now on each fill with a solid brush and each picture drawn under a
  // content number is offered, part by part, to `echo` (null: to nobody);
  // the parts it repeats are left out of the changed area. `echo` must
  // outlive its use.
  //
  // What the echo repeats is shown already, so its pixels are owed to the
  // surface and written later, all at once and without what later drawings
  // write over (TOwedDrawing): when anything reads the surface through the
  // canvas (Surface(), Pixel(), a copy from it), before any other write, and
  // when many are owed.
  // So while a canvas has an echo, its surface is read through Surface() (or
  // its owner's accessor that goes through it), and the owner of pictures
  // drawn under a content number calls SettleAll() before it changes or frees
  // their pixels.
  void SetEcho(ICanvasEcho* echo) { echo_ = echo; }
  // Writes the pixels owed to the surface.
  void Settle() const {
    if (!owed_.Empty()) WriteOwed();
  }
  // The same, for every canvas of this thread.
  static void SettleAll();

  // A pixel of the surface; clNone off the surface.
  TColor Pixel(int x, int y) const;
  // Sets one pixel, clipped like every write.
  void SetPixel(int x, int y, TColor c);

  // The area whose pixels changed since the last Take: rows that a drawing
  // call wrote with the colours they already had are left out, and so are
  // opaque pictures a fill covered and that were drawn again where they
  // stood, so that what is shown need not be put again. Asking for it ends
  // the wait for such pictures: those not drawn again count as changed.
  TChangedArea& Changed() {
    if (!covered_.empty()) CommitCovered();
    return changed_;
  }

  // Called once after each drawing call that wrote something, with the
  // bounding rectangle of what it wrote (changed or not).
  std::function<void(const TRect&)> OnChange;
  // How many drawing calls have written something so far: a host tells by it
  // whether the game drew (a frame ran), whether or not a pixel changed.
  std::uint64_t Writes() const { return writes_; }

  // What a drawing step wrote, and the part of it whose pixels changed.
  struct TWrite {
    TRect Written;
    TRect Changed;
  };

 private:
  // Records a step's writes; the call's OnChange follows when it is done.
  void Touched(const TWrite& w);
  // CopyRect's unstretched copy of the part `c` of `dest`.
  TWrite CopySameSize(const TRect& c, const TRect& dest, const TPixelSurface& from,
                      const TRect& src, TCopyMode mode);
  // Calls f(rect) for each part of `area` that writes may reach, then reports
  // the change of the whole call.
  template <class F>
  void ForEachClipped(const TRect& area, F f);
  // Calls draw() unless the picture known by `pixels`, `stride`, `masked` and
  // `content` stands at (x, y) as drawn (w by h); remembers it after.
  template <class F>
  void DrawRemembered(int x, int y, int w, int h, const void* pixels, int stride, bool masked,
                      std::uint64_t content, F draw);
  // The drawing of an opaque picture by whole rows, clipped; offered to the
  // echo when it is `named`.
  void DrawRows(int x, int y, const TColor* colour, int w, int h, int stride,
                const TNamedPicture* named);
  // The drawing of a picture cut into runs, clipped; offered to the echo
  // when it is `named`.
  void DrawRuns(int x, int y, const TOpaqueRuns& picture, const TNamedPicture* named);
  // Whether the echo repeats `part` of the picture at (x, y).
  bool Echoed(const TRect& part, int x, int y, const TNamedPicture* named) {
    return echo_ != nullptr && named != nullptr && echo_->Picture(part, x, y, *named);
  }
  // Moves the opaque pictures standing wholly inside `area` from the
  // remembered ones to those covered by the fill under way, in order of
  // their top and left edges.
  void TakeCovered(const TRect& area);
  // The fill of `c` around the pictures it covers: their places are written
  // without being compared, the rest compared as it is written, and only its
  // changes recorded.
  void FillAround(const TRect& c, TColor colour);
  // The covered pictures not drawn again count as changed.
  void CommitCovered();
  // Bit b stands for the b-th of 64 bands of the surface's rows: those `r` meets.
  std::uint64_t RowBands(const TRect& r) const;
  // A drawing the echo showed, whose pixels the surface is owed.
  void Owe(const TOwedDrawing::TDrawing& drawing);
  void WriteOwed() const;

  TPixelSurface& surface_;
  TBrush brush_;
  TCopyMode copy_mode_ = cmSrcCopy;
  std::optional<std::vector<TRect>> clip_;
  TChangedArea changed_;
  // Pictures standing on the surface as drawn, unclipped and not written over
  // since, while the canvas remembers them. Fills and drawings of pictures
  // look through them, so an entry holds only what tells it again: what its
  // drawing wrote follows from it.
  struct TDrawn {
    const void* Pixels;  // where the picture's pixels (or its TOpaqueRuns) are kept
    std::uint64_t Content;
    TRect Area;
    std::uint64_t Bands;  // RowBands(Area)
    int Stride;           // 0 for a picture cut into runs
    bool Masked;          // cut into runs: Pixels is its TOpaqueRuns
    // What drawing it wrote: its opaque part.
    TRect Written() const;
  };
  bool remember_ = false;
  std::vector<TDrawn> drawn_;  // the oldest first
  // Pictures remembered at most: a stage's blocks, the counters' digits, and more.
  static constexpr std::size_t kRemembered = 128;
  // How many of them meet each band of rows, and how many stand in each
  // place, by PlaceKey.
  std::array<std::uint16_t, 64> band_counts_{};
  static constexpr std::size_t kPlaceCounts = 1024;
  std::array<std::uint8_t, kPlaceCounts> place_counts_{};
  static_assert(kRemembered <= 255, "a place count holds every picture remembered");
  // One of kPlaceCounts for a picture's pixels, content and top-left corner.
  static std::size_t PlaceKey(const void* pixels, std::uint64_t content, const TRect& area);
  // Adds `by` to the counts of the bands and the place of `d`.
  void CountDrawn(const TDrawn& d, int by);
  // The same picture drawn in the same place (Bands aside).
  static bool SameDrawn(const TDrawn& a, const TDrawn& b);
  // These three are shared by the drawings of every kind of picture, and kept
  // out of line so that a frame runs one copy of them: whether `picture`
  // stands as drawn (and if so its drawing is counted as written), whether
  // it stood covered by a fill since and is drawn again (taken from the
  // covered ones), and remembering it once drawn.
  [[gnu::noinline]] bool FindDrawn(const TDrawn& picture);
  [[gnu::noinline]] bool TakeRestored(const TDrawn& picture);
  [[gnu::noinline]] void Remember(const TDrawn& picture);
  // Removes the remembered pictures that meet `bands` and `take(d)` holds
  // for, calling sink(d) for each, oldest first.
  template <class P, class S>
  void RemoveDrawn(std::uint64_t bands, P take, S sink);
  std::size_t next_lookup_ = 0;  // where the next search of drawn_ begins
  std::size_t run_start_ = 0;    // where the last run of pictures found began
  // Opaque pictures a fill wrote over since the changed area was last asked
  // for; drawn again where they stood, their places are as they were.
  std::vector<TDrawn> covered_;
  std::vector<TDrawn> covering_;  // by the fill under way
  bool restoring_ = false;        // a covered picture is being drawn again
  TRect written_;                 // by the drawing call under way
  ICanvasEcho* echo_ = nullptr;
  bool echoed_ = false;  // the echo repeats the drawing step under way
  mutable TOwedDrawing owed_;
  std::uint64_t writes_ = 0;
};

}  // namespace zb
