// Drawing on a retained pixel surface: fills, copies under a copy mode, transparent
// copies and masked pictures, every write clipped, every change recorded.
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstring>
#include <limits>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PixelVectors.h"

namespace zb {

void TPixelSurface::Resize(int width, int height, TColor fill) {
  if (width < 1 || height < 1) {
    width_ = height_ = 0;
    pixels_.clear();
    return;
  }
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                 fill & kColorMask);
}

namespace {

long long Area(const TRect& r) {
  return r.IsEmpty() ? 0 : static_cast<long long>(r.Width()) * r.Height();
}

// True when the two rectangles overlap or share an edge.
bool Meet(const TRect& a, const TRect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

}  // namespace

void TChangedArea::Add(const TRect& r) {
  if (r.IsEmpty()) return;
  TRect merged = r;
  // Absorb every rectangle the new one meets; repeat, since the union may now
  // meet rectangles the original did not.
  bool again = true;
  while (again) {
    again = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
      if (Meet(rects_[i], merged)) {
        merged = Union(merged, rects_[i]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
        again = true;
        break;
      }
    }
  }
  rects_.push_back(merged);
  // Too many: join the pair whose union wastes the least area.
  while (rects_.size() > kMaxRects) {
    std::size_t bi = 0, bj = 1;
    long long best = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < rects_.size(); ++i) {
      for (std::size_t j = i + 1; j < rects_.size(); ++j) {
        long long waste = Area(Union(rects_[i], rects_[j])) - Area(rects_[i]) - Area(rects_[j]);
        if (waste < best) {
          best = waste;
          bi = i;
          bj = j;
        }
      }
    }
    TRect u = Union(rects_[bi], rects_[bj]);
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bj));
    rects_[bi] = u;
  }
}

TRect TChangedArea::BoundingRect() const {
  TRect r;
  for (const TRect& x : rects_) r = Union(r, x);
  return r;
}

std::vector<TRect> TChangedArea::Take() {
  std::vector<TRect> out;
  out.swap(rects_);
  return out;
}

void TCanvas::SetClipRect(std::optional<TRect> r) {
  if (r) {
    clip_ = std::vector<TRect>{*r};
  } else {
    clip_.reset();
  }
}

TRect TCanvas::ClipRect() const {
  const TRect all = surface_.BoundsRect();
  if (!clip_) return all;
  TRect r;
  for (const TRect& c : *clip_) r = Union(r, Intersect(all, c));
  return r;
}

template <class F>
void TCanvas::ForEachClipped(const TRect& area, F f) {
  const TRect on_surface = Intersect(area, surface_.BoundsRect());
  if (on_surface.IsEmpty()) return;
  written_ = TRect{};
  if (!clip_) {
    f(on_surface);
  } else {
    // Every drawing operation sets each pixel from the source and the pixel's
    // own old value alone, so a pixel inside two overlapping clip rectangles
    // comes out the same when drawn twice.
    for (const TRect& c : *clip_) {
      const TRect part = Intersect(on_surface, c);
      if (!part.IsEmpty()) f(part);
    }
  }
  if (written_.IsEmpty()) return;
  ++writes_;
  if (OnChange) OnChange(written_);
}

namespace {

// The canvases of this thread that owe their surfaces pixels.
thread_local std::vector<const TCanvas*> owing;

// Drawings the checks may leave owed: with more, they are written at once, so
// that each new one is checked against few before it.
constexpr std::size_t kMostOwed = 16;
// Drawings kept unchecked at most before the checks run: some twelve frames
// of play, so that the checks' code and data are fetched once for them all,
// and not again a few frames later for the few added since the checks last
// left the rest owed.
constexpr std::size_t kMostUnchecked = 64;

}  // namespace

TCanvas::~TCanvas() {
  // Nothing reads the surface through this canvas any more.
  if (!owed_.Empty()) std::erase(owing, this);
}

void TCanvas::SettleAll() {
  // Settling a canvas takes it off the list.
  while (!owing.empty()) owing.back()->Settle();
}

void TCanvas::Owe(const TOwedDrawing::TDrawing& drawing) {
  if (drawing.Written.IsEmpty()) return;
  if (owed_.Empty()) owing.push_back(this);
  owed_.Add(drawing);
  if (owed_.Unchecked() >= kMostUnchecked && owed_.Count() >= kMostOwed) WriteOwed();
}

std::uint64_t NewPictureContent() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void TCanvas::RememberPictures(bool remember) {
  ForgetPictures();
  remember_ = remember;
}

void TCanvas::ForgetPictures() {
  if (!covered_.empty()) CommitCovered();
  drawn_.clear();
  band_counts_.fill(0);
  place_counts_.fill(0);
  next_lookup_ = run_start_ = 0;
}

std::size_t TCanvas::PlaceKey(const void* pixels, std::uint64_t content, const TRect& area) {
  std::uint64_t key = content * 0x9E3779B97F4A7C15ULL;
  key ^= reinterpret_cast<std::uintptr_t>(pixels) + 0x632BE59BD9B4E019ULL + (key << 6) + (key >> 2);
  key ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(area.Left)) << 32 |
          static_cast<std::uint32_t>(area.Top)) *
         0xC2B2AE3D27D4EB4FULL;
  key *= 0xFF51AFD7ED558CCDULL;
  return static_cast<std::size_t>(key >> 54);  // 10 bits: one of kPlaceCounts
}

void TCanvas::CountDrawn(const TDrawn& d, int by) {
  for (std::uint64_t bits = d.Bands; bits != 0; bits &= bits - 1)
    band_counts_[static_cast<std::size_t>(std::countr_zero(bits))] += by;
  place_counts_[PlaceKey(d.Pixels, d.Content, d.Area)] += by;
}

template <class P, class S>
void TCanvas::RemoveDrawn(std::uint64_t bands, P take, S sink) {
  // The entries meeting `bands` lie among the newest: from the newest back,
  // the scan stops once it has passed as many as the bands' counts hold, so
  // that a write beside the newest pictures (the ball, the bar) reads only them.
  long remaining = 0;
  for (std::uint64_t bits = bands; bits != 0; bits &= bits - 1)
    remaining += band_counts_[static_cast<std::size_t>(std::countr_zero(bits))];
  std::size_t first = drawn_.size();
  while (remaining > 0 && first > 0) {
    --first;
    // A bit at a time: a picture meets a few bands, and std::popcount is a
    // library call without the instruction in the baseline instruction set.
    for (std::uint64_t met = drawn_[first].Bands & bands; met != 0; met &= met - 1) --remaining;
  }
  // Those taken go, in order; the rest close up behind the ones before them.
  std::size_t kept = first;
  for (std::size_t i = first; i < drawn_.size(); ++i) {
    const TDrawn& d = drawn_[i];
    if ((d.Bands & bands) != 0 && take(d)) {
      CountDrawn(d, -1);
      sink(d);
    } else {
      if (kept != i) drawn_[kept] = d;
      ++kept;
    }
  }
  drawn_.resize(kept);
}

void TCanvas::CommitCovered() {
  for (const TDrawn& d : covered_) changed_.Add(d.Area);
  covered_.clear();
}

std::uint64_t TCanvas::RowBands(const TRect& r) const {
  const long long height = surface_.Height();
  if (height <= 0 || r.IsEmpty()) return 0;
  auto band = [height](long long y) {
    return static_cast<int>(std::clamp(y, 0LL, height - 1) * 64 / height);
  };
  const int first = band(r.Top), last = band(static_cast<long long>(r.Bottom) - 1);
  const std::uint64_t upto_last = last >= 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << last) - 1;
  return upto_last & ~((std::uint64_t{1} << first) - 1);
}

TRect TCanvas::TDrawn::Written() const {
  if (!Masked) return Area;
  const TRect& b = static_cast<const TOpaqueRuns*>(Pixels)->OpaqueBounds();
  return b.IsEmpty() ? TRect{}
                     : TRect{Area.Left + b.Left, Area.Top + b.Top, Area.Left + b.Right,
                             Area.Top + b.Bottom};
}

void TCanvas::Touched(const TWrite& w) {
  if (w.Written.IsEmpty()) return;
  // A covered picture drawn again changes nothing since its fill, and what
  // the echo repeated is shown already.
  if (!restoring_ && !echoed_) changed_.Add(w.Changed);
  written_ = Union(written_, w.Written);
  if (drawn_.empty()) return;
  // A picture written over no longer stands as drawn.
  RemoveDrawn(
      RowBands(w.Written), [&](const TDrawn& d) { return !Intersect(d.Area, w.Written).IsEmpty(); },
      [](const TDrawn&) {});
}

void TCanvas::TakeCovered(const TRect& area) {
  RemoveDrawn(
      RowBands(area), [&](const TDrawn& d) { return !d.Masked && area.Contains(d.Area); },
      [this](const TDrawn& d) { covering_.push_back(d); });
  if (covering_.empty()) return;
  std::sort(covering_.begin(), covering_.end(), [](const TDrawn& a, const TDrawn& b) {
    return a.Area.Top != b.Area.Top ? a.Area.Top < b.Area.Top : a.Area.Left < b.Area.Left;
  });
}

namespace {

// The rows a drawing step wrote and the rows among them it changed, as two
// bounding rectangles.
class TRowWrites {
 public:
  void Row(int y, int left, int right, bool changed) {
    written_.Add(y, left, right);
    if (changed) changed_.Add(y, left, right);
  }
  // Rows of `r` written, none of them changed.
  void Box(const TRect& r) {
    for (const int y : {r.Top, r.Bottom - 1}) written_.Add(y, r.Left, r.Right);
  }
  operator TCanvas::TWrite() const { return {written_.Rect(), changed_.Rect()}; }

 private:
  struct TBox {
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
    void Add(int y, int left, int right) {
      Left = std::min(Left, left);
      Right = std::max(Right, right);
      Top = std::min(Top, y);
      Bottom = std::max(Bottom, y + 1);
    }
    TRect Rect() const { return Left < Right ? TRect{Left, Top, Right, Bottom} : TRect{}; }
  };
  TBox written_;
  TBox changed_;
};

// The same for a step that writes every row of one rectangle whole, top to
// bottom: the changed rows are those from the first that changed to the last.
class TWholeRows {
 public:
  explicit TWholeRows(const TRect& area) : area_(area) {}
  void Row(int y, bool changed) {
    if (!changed) return;
    if (first_ > y) first_ = y;
    last_ = y;
  }
  operator TCanvas::TWrite() const {
    return {area_, first_ <= last_ ? TRect{area_.Left, first_, area_.Right, last_ + 1} : TRect{}};
  }

 private:
  TRect area_;
  int first_ = INT_MAX;
  int last_ = INT_MIN;
};

// Whether any bit of the four lanes is set.
inline bool AnyBits(TPixels4 v) {
  return (v[0] | v[1] | v[2] | v[3]) != 0;
}

// Fills `n` pixels from `to` with `colour`, comparing as it writes, four at
// a time: a span of four or more ends with the four pixels before its end,
// overlapping the last step. Returns whether any pixel changed.
inline bool FillSpan(TColor* to, std::size_t n, TColor colour) {
  const TPixels4 c = {colour, colour, colour, colour};
  if (n < 4) {
    TColor any = 0;
    for (std::size_t i = 0; i < n; ++i) {
      any |= to[i] ^ colour;
      to[i] = colour;
    }
    return any != 0;
  }
  TPixels4 any = {};
  for (std::size_t i = 0; i + 4 < n; i += 4) {
    any |= Load4(to + i) ^ c;
    Store4(to + i, c);
  }
  any |= Load4(to + n - 4) ^ c;
  Store4(to + n - 4, c);
  return AnyBits(any);
}

// The same for a copy of `n` pixels from `from` (which does not overlap `to`).
inline bool CopySpan(TColor* to, const TColor* from, std::size_t n) {
  if (n < 4) {
    TColor any = 0;
    for (std::size_t i = 0; i < n; ++i) {
      any |= to[i] ^ from[i];
      to[i] = from[i];
    }
    return any != 0;
  }
  TPixels4 any = {};
  for (std::size_t i = 0; i + 4 < n; i += 4) {
    const TPixels4 v = Load4(from + i);
    any |= Load4(to + i) ^ v;
    Store4(to + i, v);
  }
  const TPixels4 v = Load4(from + n - 4);
  any |= Load4(to + n - 4) ^ v;
  Store4(to + n - 4, v);
  return AnyBits(any);
}

}  // namespace

void TCanvas::WriteOwed() const {
  owed_.WriteOn(surface_);
  std::erase(owing, this);
}

void TCanvas::FillRect(const TRect& r) {
  if (brush_.Style() == bsClear) return;
  const TColor colour = brush_.Color();
  if (remember_ && !clip_ && !drawn_.empty()) TakeCovered(Intersect(r, surface_.BoundsRect()));
  bool repeated = false;
  ForEachClipped(r, [&](const TRect& c) {
    echoed_ = echo_ != nullptr && echo_->Fill(c, colour);
    repeated = repeated || echoed_;
    if (echoed_) {
      Touched({c, TRect{}});
      Owe({c, c, colour});
    } else if (Settle(); !covering_.empty()) {
      FillAround(c, colour);
    } else {
      const std::size_t n = static_cast<std::size_t>(c.Right - c.Left);
      TWholeRows rows(c);
      for (int y = c.Top; y < c.Bottom; ++y)
        rows.Row(y, FillSpan(surface_.Row(y) + c.Left, n, colour));
      Touched(rows);
    }
    echoed_ = false;
  });
  // Where the echo repeated the fill, the pictures it covered are covered on
  // screen too: nothing waits for them to be drawn again. (Covered pictures
  // come only with an unclipped fill, which is one part.)
  if (!repeated) covered_.insert(covered_.end(), covering_.begin(), covering_.end());
  covering_.clear();
}

void TCanvas::FillAround(const TRect& c, TColor colour) {
  // Row by row, the covered pictures that reach the row (in order of their
  // left edges) cut it into the parts between them, each compared as it is
  // written and its changes kept apart, so that changes far apart on one row
  // do not join into one wide rectangle.
  TChangedArea changes;
  std::vector<const TDrawn*> across;  // the covered pictures on the row, left to right
  std::size_t next = 0;               // the first covered picture not yet reached
  for (int y = c.Top; y < c.Bottom; ++y) {
    std::erase_if(across, [y](const TDrawn* d) { return d->Area.Bottom <= y; });
    bool joined = false;
    for (; next < covering_.size() && covering_[next].Area.Top <= y; ++next) {
      across.push_back(&covering_[next]);
      joined = true;
    }
    if (joined)
      std::sort(across.begin(), across.end(),
                [](const TDrawn* a, const TDrawn* b) { return a->Area.Left < b->Area.Left; });
    TColor* row = surface_.Row(y);
    int x = c.Left;
    auto part = [&](int right) {
      if (right > x && FillSpan(row + x, static_cast<std::size_t>(right - x), colour))
        changes.Add(TRect{x, y, right, y + 1});
    };
    for (const TDrawn* d : across) {
      part(d->Area.Left);
      const int left = std::max(x, d->Area.Left);
      if (left < d->Area.Right) std::fill(row + left, row + d->Area.Right, colour);
      x = std::max(x, d->Area.Right);
    }
    part(c.Right);
  }
  Touched({c, TRect{}});
  for (const TRect& changed : changes.Rects()) changed_.Add(changed);
}

namespace {

inline TColor Combine(TCopyMode mode, TColor dst, TColor src) {
  switch (mode) {
    case cmSrcAnd:
      return dst & src;
    case cmSrcPaint:
      return (dst | src) & kColorMask;
    case cmSrcCopy:
      break;
  }
  return src;
}

// Maps destination offset `d` (0 .. dn-1) to a source offset for a stretch of
// sn source pixels onto dn destination pixels. 64-bit throughout: rectangles
// far off the surface must not overflow.
inline long long Scale(long long d, long long dn, long long sn) {
  return dn == sn ? d : d * sn / dn;
}

// Walks the pixels of `c` (part of `dest`) with their source pixels in `s`
// (`src` stretched onto `dest`), skipping source pixels off the source surface;
// put(dst_pixel, src_pixel) returns whether it wrote. Returns the area written
// and the part of it that changed.
template <class Put>
TCanvas::TWrite Blit(TPixelSurface& d, const TRect& c, const TRect& dest, const TPixelSurface& s,
                     const TRect& src, Put put) {
  const long long dw = static_cast<long long>(dest.Right) - dest.Left;
  const long long dh = static_cast<long long>(dest.Bottom) - dest.Top;
  const long long sw = static_cast<long long>(src.Right) - src.Left;
  const long long sh = static_cast<long long>(src.Bottom) - src.Top;
  TRowWrites rows;
  for (int y = c.Top; y < c.Bottom; ++y) {
    const long long sy = src.Top + Scale(static_cast<long long>(y) - dest.Top, dh, sh);
    if (sy < 0 || sy >= s.Height()) continue;
    const TColor* srow = s.Row(static_cast<int>(sy));
    TColor* drow = d.Row(y);
    int first = -1, last = -1;
    bool changed = false;
    for (int x = c.Left; x < c.Right; ++x) {
      const long long sx = src.Left + Scale(static_cast<long long>(x) - dest.Left, dw, sw);
      if (sx < 0 || sx >= s.Width()) continue;
      const TColor before = drow[x];
      if (!put(drow[x], srow[sx])) continue;
      changed = changed || drow[x] != before;
      if (first < 0) first = x;
      last = x;
    }
    if (first >= 0) rows.Row(y, first, last + 1, changed);
  }
  return rows;
}

// The area of a w by h picture placed at (x, y), its far edges kept within int
// for a picture placed near the int limit.
TRect PictureArea(int x, int y, int w, int h) {
  constexpr long long kMaxEdge = std::numeric_limits<int>::max();
  return TRect{x, y, static_cast<int>(std::min(kMaxEdge, static_cast<long long>(x) + w)),
               static_cast<int>(std::min(kMaxEdge, static_cast<long long>(y) + h))};
}

}  // namespace

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& src) {
  if (dest.IsEmpty() || src.IsEmpty()) return;
  source.Settle();
  Settle();
  const TCopyMode mode = copy_mode_;
  // Copying within one surface reads a snapshot, so overlapping rectangles do
  // not read pixels this copy has already written.
  std::optional<TPixelSurface> snapshot;
  if (&source.surface_ == &surface_) snapshot = surface_;
  const TPixelSurface& from = snapshot ? *snapshot : source.surface_;
  const bool same_size = dest.Width() == src.Width() && dest.Height() == src.Height();
  ForEachClipped(dest, [&](const TRect& c) {
    if (same_size) {
      Touched(CopySameSize(c, dest, from, src, mode));
      return;
    }
    Touched(Blit(surface_, c, dest, from, src, [mode](TColor& d, TColor s) {
      d = Combine(mode, d, s);
      return true;
    }));
  });
}

TCanvas::TWrite TCanvas::CopySameSize(const TRect& c, const TRect& dest, const TPixelSurface& from,
                                      const TRect& src, TCopyMode mode) {
  // The part of `c` whose source pixels lie on the source surface.
  const long long dx = static_cast<long long>(src.Left) - dest.Left;
  const long long dy = static_cast<long long>(src.Top) - dest.Top;
  const int left = static_cast<int>(std::max<long long>(c.Left, -dx));
  const int right = static_cast<int>(std::min<long long>(c.Right, from.Width() - dx));
  const int top = static_cast<int>(std::max<long long>(c.Top, -dy));
  const int bottom = static_cast<int>(std::min<long long>(c.Bottom, from.Height() - dy));
  if (left >= right || top >= bottom) return {};
  const std::size_t n = static_cast<std::size_t>(right - left);
  TRowWrites rows;
  for (int y = top; y < bottom; ++y) {
    const TColor* s = from.Row(static_cast<int>(y + dy)) + (left + dx);
    TColor* d = surface_.Row(y) + left;
    TColor any = 0;  // the bits this row changes
    switch (mode) {
      case cmSrcCopy:
        any = CopySpan(d, s, n) ? 1 : 0;
        break;
      case cmSrcAnd:
        for (std::size_t i = 0; i < n; ++i) {
          const TColor v = d[i] & s[i];
          any |= v ^ d[i];
          d[i] = v;
        }
        break;
      case cmSrcPaint:
        for (std::size_t i = 0; i < n; ++i) {
          const TColor v = (d[i] | s[i]) & kColorMask;
          any |= v ^ d[i];
          d[i] = v;
        }
        break;
    }
    rows.Row(y, left, right, any != 0);
  }
  return rows;
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& src,
                        TColor transparent) {
  if (dest.IsEmpty() || src.IsEmpty()) return;
  bitmap.Canvas().Settle();
  Settle();
  const bool clear = brush_.Style() == bsClear;
  const TColor key = transparent & kColorMask;
  const TColor fill = brush_.Color();
  std::optional<TPixelSurface> snapshot;
  if (&bitmap.Surface() == &surface_) snapshot = surface_;
  const TPixelSurface& from = snapshot ? *snapshot : bitmap.Surface();
  ForEachClipped(dest, [&](const TRect& c) {
    Touched(Blit(surface_, c, dest, from, src, [&](TColor& d, TColor s) {
      if (s != key) {
        d = s;
      } else if (clear) {
        return false;
      } else {
        d = fill;
      }
      return true;
    }));
  });
}

void TCanvas::DrawPicture(int x, int y, const TColor* colour, int w, int h, int stride) {
  DrawRows(x, y, colour, w, h, stride, nullptr);
}

void TCanvas::DrawRows(int x, int y, const TColor* colour, int w, int h, int stride,
                       const TNamedPicture* named) {
  if (w <= 0 || h <= 0 || colour == nullptr) return;
  ForEachClipped(PictureArea(x, y, w, h), [&](const TRect& c) {
    echoed_ = Echoed(c, x, y, named);
    if (echoed_) {
      Touched({c, TRect{}});
      Owe({c, c, 0, x, y, colour, stride});
      echoed_ = false;
      return;
    }
    Settle();
    // Whole rows are replaced (those that differ).
    const std::size_t width = static_cast<std::size_t>(c.Right - c.Left);
    TWholeRows rows(c);
    for (int py = c.Top; py < c.Bottom; ++py) {
      const TColor* src = colour + static_cast<std::size_t>(py - y) * stride + (c.Left - x);
      TColor* dst = surface_.Row(py) + c.Left;
      rows.Row(py, CopySpan(dst, src, width));
    }
    Touched(rows);
  });
}

template <class F>
void TCanvas::DrawRemembered(int x, int y, int w, int h, const void* pixels, int stride,
                             bool masked, std::uint64_t content, F draw) {
  // Only a picture wholly on the surface and unclipped is remembered.
  const TRect area =
      w > 0 && h > 0 && x >= 0 && y >= 0 && x <= surface_.Width() - w && y <= surface_.Height() - h
          ? Bounds(x, y, w, h)
          : TRect{};
  const bool remembered =
      remember_ && content != 0 && pixels != nullptr && !clip_ && !area.IsEmpty();
  if (!remembered) {
    draw();
    return;
  }
  const TDrawn picture{pixels, content, area, 0, stride, masked};
  if (FindDrawn(picture)) return;
  restoring_ = TakeRestored(picture);
  draw();
  restoring_ = false;
  Remember(picture);
}

bool TCanvas::SameDrawn(const TDrawn& a, const TDrawn& b) {
  return a.Content == b.Content && a.Pixels == b.Pixels && a.Area == b.Area &&
         a.Stride == b.Stride && a.Masked == b.Masked;
}

bool TCanvas::FindDrawn(const TDrawn& picture) {
  // Pictures drawn again and again come in the same order, frame after
  // frame (the counters' digits): the one after the last found is looked
  // at first, then the first of the last run of them found one after
  // another. Only then, and only where a picture of this place may be
  // remembered (which one drawn in a new place, the ball or the bar, is
  // not), are they all looked through, from the newest: the counters are
  // drawn after the stage's blocks, and a digit that changed is newer still.
  const std::size_t n = drawn_.size();
  std::size_t i = 0;
  if (next_lookup_ < n && SameDrawn(drawn_[next_lookup_], picture)) {
    i = next_lookup_;
  } else if (run_start_ < n && SameDrawn(drawn_[run_start_], picture)) {
    i = run_start_;
  } else {
    if (place_counts_[PlaceKey(picture.Pixels, picture.Content, picture.Area)] == 0) return false;
    // Most differ in content: that is looked at first, in the loop itself.
    i = n;
    while (i > 0 &&
           !(drawn_[i - 1].Content == picture.Content && SameDrawn(drawn_[i - 1], picture)))
      --i;
    if (i == 0) return false;
    --i;
  }
  if (i != next_lookup_) run_start_ = i;
  next_lookup_ = i + 1;
  // It stands there as drawn: the call writes the pixels it already has.
  const TRect written = drawn_[i].Written();
  if (written.IsEmpty()) return true;
  ++writes_;
  if (OnChange) OnChange(written);
  return true;
}

bool TCanvas::TakeRestored(const TDrawn& picture) {
  // A covered picture drawn where it stood before its fill leaves its place
  // as it was then: the drawing records no change.
  const auto covered = std::find_if(covered_.begin(), covered_.end(),
                                    [&](const TDrawn& d) { return SameDrawn(d, picture); });
  if (covered == covered_.end()) return false;
  covered_.erase(covered);
  return true;
}

void TCanvas::Remember(const TDrawn& picture) {
  if (drawn_.size() >= kRemembered) {
    CountDrawn(drawn_.front(), -1);
    drawn_.erase(drawn_.begin());
  }
  drawn_.push_back(picture);
  drawn_.back().Bands = RowBands(picture.Area);
  CountDrawn(drawn_.back(), 1);
}

void TCanvas::DrawPicture(int x, int y, const TColor* colour, int w, int h, int stride,
                          std::uint64_t content) {
  const TNamedPicture named{content, w, h, colour, stride, nullptr};
  DrawRemembered(x, y, w, h, colour, stride, false, content, [&] {
    DrawRows(x, y, colour, w, h, stride, content != 0 && stride >= w ? &named : nullptr);
  });
}

void TCanvas::DrawPicture(int x, int y, const TOpaqueRuns& picture, std::uint64_t content) {
  const TNamedPicture named{content, picture.Width(), picture.Height(), nullptr, 0, &picture};
  DrawRemembered(x, y, picture.Width(), picture.Height(), &picture, 0, true, content,
                 [&] { DrawRuns(x, y, picture, content != 0 ? &named : nullptr); });
}

void TCanvas::DrawRuns(int x, int y, const TOpaqueRuns& picture, const TNamedPicture* named) {
  const int w = picture.Width(), h = picture.Height();
  if (w <= 0 || h <= 0) return;
  const TRect area = PictureArea(x, y, w, h);
  ForEachClipped(area, [&](const TRect& c) {
    echoed_ = Echoed(c, x, y, named);
    TRowWrites rows;
    if (echoed_) {
      if (c == area) {
        // The whole picture (the ball, the bar): what it writes is its opaque
        // part, known without walking its runs.
        const TRect& b = picture.OpaqueBounds();
        if (!b.IsEmpty()) rows.Box(TRect{x + b.Left, y + b.Top, x + b.Right, y + b.Bottom});
      } else {
        ForEachRunWithin(picture, x, y, c, [&](int py, int left, int right, const TColor*) {
          rows.Row(py, left, right, false);
        });
      }
      Owe({c, TCanvas::TWrite(rows).Written, 0, x, y, nullptr, 0, &picture});
    } else {
      Settle();
      ForEachRunWithin(picture, x, y, c, [&](int py, int left, int right, const TColor* src) {
        rows.Row(py, left, right,
                 CopySpan(surface_.Row(py) + left, src, static_cast<std::size_t>(right - left)));
      });
    }
    Touched(rows);
    echoed_ = false;
  });
}

TColor TCanvas::Pixel(int x, int y) const {
  if (!surface_.BoundsRect().Contains(x, y)) return clNone;
  Settle();
  return surface_.At(x, y);
}

void TCanvas::SetPixel(int x, int y, TColor c) {
  Settle();
  ForEachClipped(TRect{x, y, x + 1, y + 1}, [&](const TRect& r) {
    TColor& pixel = surface_.At(r.Left, r.Top);
    const TColor v = c & kColorMask;
    const bool changes = pixel != v;
    pixel = v;
    Touched({r, changes ? r : TRect{}});
  });
}

}  // namespace zb
