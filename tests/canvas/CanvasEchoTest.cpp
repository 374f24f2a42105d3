// A canvas with an echo offers it every solid fill and every picture drawn
// under a content number, part by part within the clip, and leaves out of its
// changed area what the echo repeated: what the echo drew, with the changed
// area's pixels put over it, is what the canvas holds. The canvas's own
// pixels, as read through it, and its writes and notices stay what they are
// without an echo, though it writes the echoed pixels later.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/graphics/CanvasEcho.h"
#include "platform/graphics/ImageList.h"
#include "tests/support/TestPictures.h"

namespace zb {
namespace {

constexpr int kW = 40;
constexpr int kH = 30;
constexpr TColor kBack = RGB(0, 0, 40);

// A window beside the canvas: the echo draws on it by its own reading of the
// drawing rule, refusing when told to.
class TWindowEcho : public ICanvasEcho {
 public:
  TPixelSurface Window{kW, kH, kBack};
  TRect Allowed{0, 0, kW, kH};  // where parts may lie: the surface within the clip
  bool Refuse = false;
  int Offers = 0;

  bool Fill(const TRect& part, TColor colour) override {
    if (!Offered(part)) return false;
    for (int y = part.Top; y < part.Bottom; ++y)
      for (int x = part.Left; x < part.Right; ++x) Window.At(x, y) = colour;
    return true;
  }

  bool Picture(const TRect& part, int x, int y, const TNamedPicture& p) override {
    EXPECT_NE(p.Content, 0u);
    EXPECT_EQ(Intersect(part, Bounds(x, y, p.Width, p.Height)), part)
        << "a part beyond the picture";
    if (!Offered(part)) return false;
    test::PaintPicture(part, x, y, p, [&](int px, int py, TColor c) { Window.At(px, py) = c; });
    return true;
  }

 private:
  bool Offered(const TRect& part) {
    ++Offers;
    EXPECT_FALSE(part.IsEmpty());
    EXPECT_EQ(Intersect(part, Allowed), part) << "a part outside the surface or the clip";
    return !Refuse;
  }
};

void FillList(TImageList& list, int seed) {
  test::FillTwoPictures(list, seed, 6, 5);
}

// Random drawing of every kind, on canvases that remember their pictures and
// canvases that do not, the echo refusing now and then, the pictures changed
// now and then; after each take of the changed area, its pixels put on the
// window, the window is the canvas. The pixels are read only now and then, so
// that the canvas owes the surface many drawings of every kind when they are.
TEST(CanvasEcho, WhatItRepeatsAndTheChangedAreaShowEveryPixel) {
  for (const bool remember : {true, false}) {
    SCOPED_TRACE(remember ? "remembering" : "not remembering");
    std::mt19937 rng(20270102);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    TPixelSurface surface(kW, kH, kBack), plain_surface(kW, kH, kBack);
    TCanvas canvas(surface), plain(plain_surface);
    canvas.RememberPictures(remember);
    plain.RememberPictures(remember);
    TWindowEcho echo;
    canvas.SetEcho(&echo);
    std::vector<TRect> notices, plain_notices;
    canvas.OnChange = [&](const TRect& r) { notices.push_back(r); };
    plain.OnChange = [&](const TRect& r) { plain_notices.push_back(r); };
    TImageList masked(nullptr), unmasked(nullptr);
    FillList(masked, 1);
    FillList(unmasked, 2);
    unmasked.SetMasked(false);
    TCanvas* both[] = {&canvas, &plain};
    const TColor colours[] = {kBack, RGB(200, 0, 7), RGB(0, 200, 7)};

    for (int step = 0; step < 3000; ++step) {
      SCOPED_TRACE(step);
      echo.Refuse = pick(3) == 0;
      const int op = pick(11);
      const int x = pick(kW + 8) - 6, y = pick(kH + 8) - 6;
      if (op < 4) {
        TImageList& list = pick(2) ? masked : unmasked;
        const int spots[][2] = {{2, 2}, {20, 10}, {x, y}};
        const int* spot = spots[pick(3)];
        const int index = pick(2);
        for (TCanvas* c : both) list.Draw(*c, spot[0], spot[1], index);
      } else if (op < 6) {
        const TRect r = Bounds(x, y, pick(20), pick(14));
        const TColor colour = colours[pick(3)];
        const bool clear = pick(6) == 0;
        for (TCanvas* c : both) {
          c->Brush().SetColor(colour);
          if (clear) c->Brush().SetStyle(bsClear);
          c->FillRect(r);
        }
      } else if (op == 6) {
        // Neither offered nor repeated: the copy goes by the changed area.
        const TRect from = Bounds(pick(kW), pick(kH), 1 + pick(10), 1 + pick(10));
        for (TCanvas* c : both) c->CopyRect(Bounds(x, y, from.Width(), from.Height()), *c, from);
      } else if (op == 7) {
        const TColor colour = colours[pick(3)];
        for (TCanvas* c : both) c->SetPixel(x, y, colour);
      } else if (op == 8) {
        const int offers = echo.Offers;
        // Pictures drawn without a content number are not offered.
        const TColor block[4] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)};
        const std::uint8_t opaque[4] = {1, 0, 1, 1};
        const TOpaqueRuns runs(block, opaque, 2, 2, 2);
        for (TCanvas* c : both) {
          c->DrawPicture(x, y, block, 2, 2, 2);
          c->DrawPicture(x + 1, y, block, 2, 2, 2, 0);
          c->DrawPicture(x, y + 1, runs, 0);
        }
        EXPECT_EQ(echo.Offers, offers);
      } else if (op == 9) {
        // New pictures in the old ones' place: what was drawn of the old
        // ones must reach the surface as they were.
        TImageList& list = pick(2) ? masked : unmasked;
        list.Clear();
        FillList(list, 3 + step);
      } else {
        const bool lift = pick(3) != 0;
        const TRect clip = Bounds(pick(kW), pick(kH), pick(30), pick(30));
        for (TCanvas* c : both)
          c->SetClipRect(lift ? std::optional<TRect>{} : std::optional<TRect>{clip});
        echo.Allowed = lift ? TRect{0, 0, kW, kH} : Intersect(clip, TRect{0, 0, kW, kH});
      }
      ASSERT_EQ(canvas.Writes(), plain.Writes());
      ASSERT_EQ(notices, plain_notices);
      if (pick(8) != 0) {
        if (pick(4) == 0 && x >= 0 && y >= 0) {
          ASSERT_EQ(canvas.Pixel(x, y), plain.Pixel(x, y));
        }
        continue;
      }
      const TPixelSurface& shown = canvas.Surface();
      for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px)
          ASSERT_EQ(shown.At(px, py), plain_surface.At(px, py)) << px << "," << py;
      if (pick(2) != 0) continue;
      plain.Changed().Take();
      for (const TRect& r : canvas.Changed().Take())
        for (int py = r.Top; py < r.Bottom; ++py)
          for (int px = r.Left; px < r.Right; ++px) echo.Window.At(px, py) = shown.At(px, py);
      for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px)
          ASSERT_EQ(echo.Window.At(px, py), shown.At(px, py)) << px << "," << py;
    }
    EXPECT_GT(echo.Offers, 500);
  }
}

// What the echo repeats is left out of the changed area; what it refuses is
// in it, also where a fill covered a remembered picture exactly.
TEST(CanvasEcho, RepeatedDrawingLeavesNothingToShow) {
  TPixelSurface surface(kW, kH, kBack);
  TCanvas canvas(surface);
  canvas.RememberPictures(true);
  TWindowEcho echo;
  canvas.SetEcho(&echo);
  TImageList list(nullptr);
  FillList(list, 3);
  list.SetMasked(false);
  canvas.Brush().SetColor(RGB(9, 9, 9));
  canvas.FillRect(Bounds(1, 1, 10, 10));
  list.Draw(canvas, 20, 5, 0);
  EXPECT_TRUE(canvas.Changed().Empty());
  EXPECT_EQ(echo.Window.At(20, 5), canvas.Surface().At(20, 5));

  // Covered by a fill the echo repeats, and not drawn again: shown already.
  canvas.FillRect(Bounds(20, 5, 6, 5));
  EXPECT_TRUE(canvas.Changed().Empty());
  EXPECT_EQ(echo.Window.At(22, 7), RGB(9, 9, 9));

  echo.Refuse = true;
  list.Draw(canvas, 30, 20, 1);
  EXPECT_EQ(canvas.Changed().Take(), (std::vector<TRect>{Bounds(30, 20, 6, 5)}));
  // Covered by a fill the echo refuses, and not drawn again: it waits.
  canvas.FillRect(Bounds(30, 20, 6, 5));
  EXPECT_EQ(canvas.Changed().Take(), (std::vector<TRect>{Bounds(30, 20, 6, 5)}));
}

}  // namespace
}  // namespace zb
