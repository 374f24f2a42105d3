// A canvas that remembers the pictures standing on it skips drawing one again
// where it already stands, and leaves out of its changed area the opaque
// pictures a fill covered and that were drawn again where they stood; whatever
// the drawing, it must leave the same pixels, write count and change notices
// as a canvas that draws every picture anew, and a changed area that holds
// every pixel that differs from what it held when the area was last taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/graphics/ImageList.h"
#include "tests/support/TestPictures.h"

namespace zb {
namespace {

constexpr int kW = 40;
constexpr int kH = 30;
constexpr TColor kBack = RGB(0, 0, 40);

// Two 6 x 5 pictures of `seed`'s colours, the first with transparent pixels.
void FillList(TImageList& list, int seed) {
  test::FillTwoPictures(list, seed, 6, 5);
}

// One canvas, what it has reported, and its pixels when its changed area was
// last taken (what a window would show).
struct Side {
  explicit Side(bool remember) : surface(kW, kH, kBack), canvas(surface), shown(surface) {
    canvas.RememberPictures(remember);
    canvas.OnChange = [this](const TRect& r) { notices.push_back(r); };
  }
  TPixelSurface surface;
  TCanvas canvas;
  std::vector<TRect> notices;
  TPixelSurface shown;

  // Takes the changed area: every pixel that differs from the shown ones lies in it.
  void TakeChanges() {
    const std::vector<TRect> changed = canvas.Changed().Take();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (surface.At(x, y) != shown.At(x, y)) {
          ASSERT_TRUE(std::any_of(changed.begin(), changed.end(),
                                  [&](const TRect& r) { return r.Contains(x, y); }))
              << "(" << x << ", " << y << ") changed outside the changed area";
        }
    shown = surface;
  }
};

void ExpectSame(Side& a, Side& b, int step, bool take) {
  SCOPED_TRACE(step);
  ASSERT_EQ(a.canvas.Writes(), b.canvas.Writes());
  ASSERT_EQ(a.notices, b.notices);
  a.notices.clear();
  b.notices.clear();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(a.surface.At(x, y), b.surface.At(x, y)) << x << "," << y;
  if (!take) return;
  a.TakeChanges();
  b.TakeChanges();
}

// Random drawing, with pictures put again and again at a few places (where
// the memory counts), over the edges, under clips, over each other, after
// fills, copies and pixels, and after the list's pictures are replaced; the
// changed areas are taken now and then, so that a fill and the pictures drawn
// again after it often fall between two takes.
TEST(PictureMemo, LeavesWhatDrawingEveryPictureAnewLeaves) {
  std::mt19937 rng(20261217);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Side remembering(true), drawing(false);
  Side* sides[] = {&remembering, &drawing};
  TImageList masked(nullptr), unmasked(nullptr);
  TImageList* lists[] = {&masked, &unmasked};
  int seed = 1;
  for (TImageList* list : lists) FillList(*list, seed++);
  unmasked.SetMasked(false);
  const int spots[][2] = {{2, 2}, {5, 4}, {30, 20}, {36, 27}, {-3, 1}, {8, 2}};

  for (int step = 0; step < 4000; ++step) {
    const int op = pick(20);
    const int x = pick(kW + 8) - 6, y = pick(kH + 8) - 6;
    const TColor c = RGB(pick(3) * 100, pick(2) * 200, 7);
    if (op < 12) {
      const int* spot = spots[pick(6)];
      TImageList& list = *lists[pick(2)];
      const int index = pick(3);  // 2 is past the end: nothing drawn
      for (Side* s : sides) list.Draw(s->canvas, spot[0], spot[1], index);
    } else if (op == 12) {
      TImageList& list = *lists[pick(2)];
      const int index = pick(2);
      for (Side* s : sides) list.Draw(s->canvas, x, y, index);
    } else if (op == 13) {
      const TRect r = Bounds(x, y, pick(12), pick(12));
      for (Side* s : sides) {
        s->canvas.Brush().SetColor(c);
        s->canvas.FillRect(r);
      }
    } else if (op == 14) {
      for (Side* s : sides) s->canvas.SetPixel(x, y, c);
    } else if (op == 15) {
      const TRect from = Bounds(pick(kW), pick(kH), 1 + pick(10), 1 + pick(10));
      for (Side* s : sides)
        s->canvas.CopyRect(Bounds(x, y, from.Width(), from.Height()), s->canvas, from);
    } else if (op == 16) {
      const std::optional<TRect> clip =
          pick(2) ? std::optional<TRect>{} : Bounds(pick(kW), pick(kH), pick(30), pick(30));
      for (Side* s : sides) s->canvas.SetClipRect(clip);
    } else if (op == 17) {
      // New pictures in the same list, often at the same addresses.
      TImageList& list = *lists[pick(2)];
      list.Clear();
      FillList(list, seed++);
    } else {
      for (Side* s : sides) s->canvas.SetClipRect(std::nullopt);
    }
    ExpectSame(remembering, drawing, step, pick(4) == 0);
    if (HasFatalFailure()) return;
  }
}

// A whole repaint: a fill over every opaque picture, then the pictures drawn
// again, one of them elsewhere and one not at all. Only what differs at the
// end is left in the changed area: the moved picture's old and new places and
// the place of the one not drawn again.
TEST(PictureMemo, ARepaintLeavesOutThePicturesDrawnAgainWhereTheyStood) {
  TImageList list(nullptr);
  FillList(list, 5);
  list.SetMasked(false);
  Side side(true);
  const int spots[][2] = {{1, 1}, {10, 1}, {20, 1}, {1, 12}, {10, 12}, {20, 12}};
  for (const auto& spot : spots) list.Draw(side.canvas, spot[0], spot[1], 1);
  side.TakeChanges();

  side.canvas.Brush().SetColor(kBack);
  side.canvas.FillRect(Rect(0, 0, kW, kH));
  for (const auto& spot : spots)
    if (spot[1] == 1) list.Draw(side.canvas, spot[0], spot[1], 1);
  list.Draw(side.canvas, 1, 12, 1);
  list.Draw(side.canvas, 30, 20, 1);  // the picture from (10, 12), moved
  // (20, 12) is not drawn again.
  std::vector<TRect> changed = side.canvas.Changed().Rects();
  std::sort(changed.begin(), changed.end(), [](const TRect& a, const TRect& b) {
    return a.Left != b.Left ? a.Left < b.Left : a.Top < b.Top;
  });
  EXPECT_EQ(changed,
            (std::vector<TRect>{Bounds(10, 12, 6, 5), Bounds(20, 12, 6, 5), Bounds(30, 20, 6, 5)}));
  side.TakeChanges();
}

// The memory is used at all: a remembering canvas does not see a pixel
// changed behind its back, which is why the form forgets on a resize.
TEST(PictureMemo, SkipsAPictureThatStandsWhereItWasDrawn) {
  TImageList list(nullptr);
  FillList(list, 3);
  Side side(true);
  list.Draw(side.canvas, 4, 4, 1);
  const TColor drawn = side.surface.At(5, 5);
  side.surface.At(5, 5) = RGB(1, 2, 3);
  list.Draw(side.canvas, 4, 4, 1);
  EXPECT_EQ(side.surface.At(5, 5), RGB(1, 2, 3));
  EXPECT_EQ(side.canvas.Writes(), 2u);
  side.canvas.ForgetPictures();
  list.Draw(side.canvas, 4, 4, 1);
  EXPECT_EQ(side.surface.At(5, 5), drawn);
}

// Each remembered picture is found again whatever the order it is drawn in,
// and one drawn where it never stood is drawn.
TEST(PictureMemo, SkipsEveryPictureStandingWhereItWasDrawnInAnyOrder) {
  TImageList list(nullptr);
  FillList(list, 4);
  Side side(true);
  const int spots[][3] = {{1, 1, 0}, {9, 1, 1}, {17, 1, 0}, {25, 8, 1}, {1, 20, 1}, {30, 22, 0}};
  for (const auto& spot : spots) list.Draw(side.canvas, spot[0], spot[1], spot[2]);
  // A mark behind the canvas's back in the middle of each, where both pictures are opaque.
  for (const auto& spot : spots) side.surface.At(spot[0] + 3, spot[1] + 2) = RGB(1, 2, 3);
  for (const int k : {5, 2, 0, 4, 1, 3, 3, 0}) {
    SCOPED_TRACE(k);
    list.Draw(side.canvas, spots[k][0], spots[k][1], spots[k][2]);
    EXPECT_EQ(side.surface.At(spots[k][0] + 3, spots[k][1] + 2), RGB(1, 2, 3));
  }
  list.Draw(side.canvas, 12, 12, 0);
  side.surface.At(15, 14) = RGB(1, 2, 3);
  list.Draw(side.canvas, 12, 13, 0);
  EXPECT_NE(side.surface.At(15, 14), RGB(1, 2, 3)) << "the same picture a row lower is drawn";
}

}  // namespace
}  // namespace zb
