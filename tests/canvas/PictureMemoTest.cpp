// A canvas that remembers the pictures standing on it skips drawing one again
// where it already stands; whatever the drawing, it must leave the same pixels,
// changed area, write count and change notices as a canvas that draws every
// picture anew.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/graphics/ImageList.h"

namespace zb {
namespace {

constexpr int kW = 40;
constexpr int kH = 30;
constexpr TColor kBack = RGB(0, 0, 40);

// Two 6 x 5 pictures of `seed`'s colours, the first with transparent pixels
// at its edges and inside, the second wholly opaque.
void FillList(TImageList& list, int seed) {
  list.SetWidth(6);
  list.SetHeight(5);
  for (int k = 0; k < 2; ++k) {
    std::vector<TColor> colour;
    std::vector<std::uint8_t> opaque;
    for (int i = 0; i < 30; ++i) {
      colour.push_back(RGB((seed * 37 + i * 5) & 0xFF, (k * 90 + i) & 0xFF, seed & 0xFF));
      opaque.push_back(k == 1 || (i % 7 != 0 && i % 6 != 5) ? 1 : 0);
    }
    list.AddPicture(colour, opaque);
  }
}

// One canvas and what it has reported.
struct Side {
  explicit Side(bool remember) : surface(kW, kH, kBack), canvas(surface) {
    canvas.RememberPictures(remember);
    canvas.OnChange = [this](const TRect& r) { notices.push_back(r); };
  }
  TPixelSurface surface;
  TCanvas canvas;
  std::vector<TRect> notices;
};

void ExpectSame(Side& a, Side& b, int step) {
  SCOPED_TRACE(step);
  ASSERT_EQ(a.canvas.Writes(), b.canvas.Writes());
  ASSERT_EQ(a.notices, b.notices);
  a.notices.clear();
  b.notices.clear();
  ASSERT_EQ(a.canvas.Changed().Take(), b.canvas.Changed().Take());
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(a.surface.At(x, y), b.surface.At(x, y)) << x << "," << y;
}

// Random drawing, with pictures put again and again at a few places (where
// the memory counts), over the edges, under clips, over each other, after
// fills, copies and pixels, and after the list's pictures are replaced.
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
    ExpectSame(remembering, drawing, step);
    if (HasFatalFailure()) return;
  }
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

}  // namespace
}  // namespace zb
