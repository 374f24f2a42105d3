// The drawings a canvas owes its surface: dropped where later ones write over
// them wholly, fills joined where they make a rectangle, written in order.
#include "platform/graphics/OwedDrawing.h"

#include <algorithm>
#include <optional>

#include "platform/graphics/Canvas.h"

namespace zb {

namespace {

using TDrawing = TOwedDrawing::TDrawing;

// A fill or an opaque picture: it writes every pixel of its part.
bool WritesWhole(const TDrawing& d) {
  return d.Runs == nullptr;
}

bool IsFill(const TDrawing& d) {
  return d.Rows == nullptr && d.Runs == nullptr;
}

bool Overlap(const TRect& a, const TRect& b) {
  return !Intersect(a, b).IsEmpty();
}

// Whether `r` lies within the union of `a` and `b`: what of it lies outside
// `a` (the bands above and below it, the parts left and right of it) lies
// within `b`.
bool RectCovered(const TRect& r, const TRect& a, const TRect& b) {
  const int top = std::max(r.Top, a.Top), bottom = std::min(r.Bottom, a.Bottom);
  if (top >= bottom) return b.Contains(r);
  return b.Contains(TRect{r.Left, r.Top, r.Right, top}) &&
         b.Contains(TRect{r.Left, bottom, r.Right, r.Bottom}) &&
         b.Contains(TRect{r.Left, top, std::min(r.Right, a.Left), bottom}) &&
         b.Contains(TRect{std::max(r.Left, a.Right), top, r.Right, bottom});
}

// Whether the span from `left` to `right` of row `y` lies within the union of
// `a` and `b`: RectCovered for one row, without building its rectangles, as
// it is asked for each run of a masked picture.
bool SpanCovered(int y, int left, int right, const TRect& a, const TRect& b) {
  auto within_b = [&](int l, int r) {
    return l >= r || (y >= b.Top && y < b.Bottom && l >= b.Left && r <= b.Right);
  };
  if (y < a.Top || y >= a.Bottom) return within_b(left, right);
  return within_b(left, std::min(right, a.Left)) && within_b(std::max(left, a.Right), right);
}

// Whether everything `d` writes lies within the union of `a` and `b`.
bool Covered(const TDrawing& d, const TRect& a, const TRect& b) {
  if (RectCovered(d.Written, a, b)) return true;
  return !WritesWhole(d) &&
         AllRunsWithin(*d.Runs, d.X, d.Y, d.Part, [&](int y, int left, int right, const TColor*) {
           return SpanCovered(y, left, right, a, b);
         });
}

// The rectangle that is exactly the union of `a` and `b`, where there is one.
std::optional<TRect> JoinedRect(const TRect& a, const TRect& b) {
  if (a.Contains(b)) return a;
  if (b.Contains(a)) return b;
  if (a.Top == b.Top && a.Bottom == b.Bottom && a.Left <= b.Right && b.Left <= a.Right)
    return TRect{std::min(a.Left, b.Left), a.Top, std::max(a.Right, b.Right), a.Bottom};
  if (a.Left == b.Left && a.Right == b.Right && a.Top <= b.Bottom && b.Top <= a.Bottom)
    return TRect{a.Left, std::min(a.Top, b.Top), a.Right, std::max(a.Bottom, b.Bottom)};
  return std::nullopt;
}

}  // namespace

void TOwedDrawing::Add(const TDrawing& d) {
  if (!d.Written.IsEmpty()) owed_.push_back(d);
}

std::size_t TOwedDrawing::Count() {
  Check();
  return owed_.size();
}

void TOwedDrawing::Check() {
  if (checked_ == owed_.size()) return;
  unchecked_.assign(owed_.begin() + static_cast<std::ptrdiff_t>(checked_), owed_.end());
  owed_.resize(checked_);
  for (const TDrawing& d : unchecked_) Place(d);
  unchecked_.clear();
  checked_ = owed_.size();
}

void TOwedDrawing::Place(const TDrawing& d) {
  const bool dropped = DropCovered(d);
  owed_.push_back(d);
  if (IsFill(d)) Join(owed_.size() - 1);
  // A dropped picture may have held back the fills drawn just before this
  // one (a moved bar's erasing, before the fill that ends its covering).
  if (!dropped) return;
  for (std::size_t n = 0, i = owed_.size(); n < 4 && i-- > 0; ++n)
    if (IsFill(owed_[i])) Join(i);
}

bool TOwedDrawing::DropCovered(const TDrawing& last) {
  if (!WritesWhole(last)) return false;
  // The latest rectangle drawn before `last` writes over those drawn before
  // it; `last` writes over them all.
  std::size_t before = owed_.size();
  for (std::size_t i = owed_.size(); i-- > 0;) {
    if (WritesWhole(owed_[i])) {
      before = i;
      break;
    }
  }
  const TRect second = before < owed_.size() ? owed_[before].Written : TRect{};
  std::size_t kept = 0;
  for (std::size_t i = 0; i < owed_.size(); ++i) {
    const TDrawing& d = owed_[i];
    if (Overlap(d.Written, last.Written) && Covered(d, last.Written, i < before ? second : TRect{}))
      continue;
    owed_[kept++] = d;
  }
  const bool dropped = kept < owed_.size();
  owed_.resize(kept);
  return dropped;
}

void TOwedDrawing::Join(std::size_t i) {
  const TDrawing fill = owed_[i];
  // The fill may move back past fills of its colour and drawings it does not
  // meet: neither changes what the other leaves.
  for (std::size_t k = i; k-- > 0;) {
    TDrawing& earlier = owed_[k];
    if (IsFill(earlier) && earlier.Colour == fill.Colour) {
      if (const std::optional<TRect> joined = JoinedRect(earlier.Part, fill.Part)) {
        earlier.Part = earlier.Written = *joined;
        owed_.erase(owed_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    } else if (Overlap(earlier.Written, fill.Part)) {
      return;
    }
  }
}

void TOwedDrawing::WriteOn(TPixelSurface& surface) {
  // What later drawings write over is not written. Then in the order drawn;
  // their changes were recorded when they were drawn: nothing is compared.
  Check();
  for (const TDrawing& d : owed_) {
    const TRect part = Intersect(d.Part, surface.BoundsRect());
    if (part.IsEmpty()) continue;
    const std::size_t width = static_cast<std::size_t>(part.Right - part.Left);
    if (d.Runs != nullptr) {
      ForEachRunWithin(*d.Runs, d.X, d.Y, part,
                       [&](int y, int left, int right, const TColor* from) {
                         std::copy(from, from + (right - left), surface.Row(y) + left);
                       });
    } else if (d.Rows != nullptr) {
      for (int y = part.Top; y < part.Bottom; ++y) {
        const TColor* from =
            d.Rows + static_cast<std::size_t>(y - d.Y) * d.Stride + (part.Left - d.X);
        std::copy(from, from + width, surface.Row(y) + part.Left);
      }
    } else {
      for (int y = part.Top; y < part.Bottom; ++y)
        std::fill_n(surface.Row(y) + part.Left, width, d.Colour);
    }
  }
  owed_.clear();
  checked_ = 0;
}

}  // namespace zb
