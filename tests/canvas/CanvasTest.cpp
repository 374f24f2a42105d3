// The canvas: every drawing call clipped to the surface and the clip region
// (right and bottom edges excluded), the copy modes on 24-bit pixels, brush
// copies, stretching, copies within one surface, and the record of changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/OpaqueRuns.h"

namespace zb {
namespace {

constexpr int kW = 10;
constexpr int kH = 8;
constexpr TColor kBack = RGB(0, 128, 0);
constexpr TColor kInk = RGB(250, 10, 200);

// One way of painting every pixel of `r` with kInk.
using Paint = std::function<void(TCanvas&, const TRect&)>;

struct Painter {
  const char* name;
  Paint paint;
};

// A bitmap of kInk large enough to cover any rectangle of the tests, and a
// picture buffer the same.
TBitmap& InkBitmap() {
  static TBitmap b(64, 64, kInk);
  return b;
}
const std::vector<TColor> kInkPicture(64 * 64, kInk);

const Painter kPainters[] = {
    {"FillRect",
     [](TCanvas& c, const TRect& r) {
       c.Brush().SetColor(kInk);
       c.FillRect(r);
     }},
    {"CopyRect",
     [](TCanvas& c, const TRect& r) {
       c.CopyRect(r, InkBitmap().Canvas(), TRect{0, 0, r.Width(), r.Height()});
     }},
    {"BrushCopy",
     [](TCanvas& c, const TRect& r) {
       c.BrushCopy(r, InkBitmap(), TRect{0, 0, r.Width(), r.Height()}, clBlack);
     }},
    {"DrawPicture",
     [](TCanvas& c, const TRect& r) {
       c.DrawPicture(r.Left, r.Top, kInkPicture.data(), r.Width(), r.Height(), 64);
     }},
    {"SetPixel",
     [](TCanvas& c, const TRect& r) {
       for (int y = r.Top; y < r.Bottom; ++y)
         for (int x = r.Left; x < r.Right; ++x) c.SetPixel(x, y, kInk);
     }},
};

struct ClipCase {
  const char* name;
  TRect area;
  std::optional<std::vector<TRect>> clip;
};

// Areas reaching over each edge, past all of them, off the surface, empty or
// inverted; with no clip, a clip rectangle, two overlapping ones, and none.
const ClipCase kClipCases[] = {
    {"inside", Rect(2, 2, 5, 4), std::nullopt},
    {"over_left", Rect(-3, 1, 2, 3), std::nullopt},
    {"over_top", Rect(1, -5, 3, 2), std::nullopt},
    {"over_right", Rect(8, 1, 14, 3), std::nullopt},
    {"over_bottom", Rect(1, 6, 3, 20), std::nullopt},
    {"over_all", Rect(-4, -4, 40, 40), std::nullopt},
    {"off_surface", Rect(12, 2, 15, 4), std::nullopt},
    {"inverted", Rect(5, 5, 2, 2), std::nullopt},
    {"clip_rect", Rect(-4, -4, 40, 40), std::vector<TRect>{Rect(3, 2, 7, 5)}},
    {"clip_rect_over_edge", Rect(0, 0, 6, 6), std::vector<TRect>{Rect(-2, 4, 20, 20)}},
    {"clip_region", Rect(1, 1, 9, 7), std::vector<TRect>{Rect(0, 0, 4, 4), Rect(2, 3, 8, 6)}},
    {"clip_nothing", Rect(0, 0, kW, kH), std::vector<TRect>{}},
};

bool Reachable(const ClipCase& c, int x, int y) {
  if (!c.area.Contains(x, y)) return false;
  if (!c.clip) return true;
  for (const TRect& r : *c.clip)
    if (r.Contains(x, y)) return true;
  return false;
}

TEST(CanvasClipping, EveryCallWritesExactlyTheReachablePixels) {
  for (const Painter& p : kPainters) {
    for (const ClipCase& c : kClipCases) {
      SCOPED_TRACE(std::string(p.name) + " " + c.name);
      TPixelSurface s(kW, kH, kBack);
      TCanvas canvas(s);
      canvas.SetClipRegion(c.clip.value_or(std::vector<TRect>{}));
      if (!c.clip) canvas.SetClipRect(std::nullopt);
      p.paint(canvas, c.area);
      TRect bounds;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const bool want = Reachable(c, x, y);
          EXPECT_EQ(s.At(x, y), want ? kInk : kBack) << x << "," << y;
          if (want) bounds = Union(bounds, Rect(x, y, x + 1, y + 1));
        }
      }
      // The changed area covers what was written and nothing off the surface.
      EXPECT_EQ(canvas.Changed().BoundingRect(), bounds);
    }
  }
}

struct ModeCase {
  TCopyMode mode;
  TColor want;
};

TEST(CanvasCopyModes, CombineEveryBitOfThe24) {
  const TColor dst = RGB(0x0F, 0xF0, 0x55);
  const TColor src = RGB(0x3C, 0x3C, 0xFF);
  for (const ModeCase m : {ModeCase{cmSrcCopy, src}, ModeCase{cmSrcAnd, RGB(0x0C, 0x30, 0x55)},
                           ModeCase{cmSrcPaint, RGB(0x3F, 0xFC, 0xFF)}}) {
    TPixelSurface s(2, 1, dst);
    TCanvas canvas(s);
    TBitmap source(1, 1, src);
    canvas.SetCopyMode(m.mode);
    canvas.CopyRect(Rect(0, 0, 1, 1), source.Canvas(), Rect(0, 0, 1, 1));
    EXPECT_EQ(s.At(0, 0), m.want) << static_cast<int>(m.mode);
    EXPECT_EQ(s.At(1, 0), dst);
    EXPECT_EQ(canvas.CopyMode(), m.mode);  // the copy leaves the mode as set
  }
}

// The overlay's two passes: a mask (white keeps, black clears) ANDed, then a
// picture (black keeps, colour paints) ORed, leave the screen where the mask is
// white and show the picture where it is black.
TEST(CanvasCopyModes, MaskThenPictureOverlay) {
  TPixelSurface screen(2, 1, kBack);
  screen.At(1, 0) = RGB(12, 34, 56);
  TCanvas canvas(screen);
  TBitmap mask(2, 1, clWhite), picture(2, 1, clBlack);
  mask.Canvas().SetPixel(0, 0, clBlack);
  picture.Canvas().SetPixel(0, 0, RGB(201, 227, 162));
  canvas.SetCopyMode(cmSrcAnd);
  canvas.CopyRect(Rect(0, 0, 2, 1), mask.Canvas(), Rect(0, 0, 2, 1));
  canvas.SetCopyMode(cmSrcPaint);
  canvas.CopyRect(Rect(0, 0, 2, 1), picture.Canvas(), Rect(0, 0, 2, 1));
  EXPECT_EQ(screen.At(0, 0), RGB(201, 227, 162));
  EXPECT_EQ(screen.At(1, 0), RGB(12, 34, 56));
}

TEST(CanvasBrushCopy, KeyColourLeftWithAClearBrushPaintedWithASolidOne) {
  TBitmap source(3, 1, clWhite);
  source.Canvas().SetPixel(1, 0, RGB(9, 9, 9));
  for (const bool clear : {true, false}) {
    SCOPED_TRACE(clear);
    TPixelSurface s(3, 1, kBack);
    TCanvas canvas(s);
    canvas.Brush().SetColor(clYellow);
    if (clear) canvas.Brush().SetStyle(bsClear);
    canvas.SetCopyMode(cmSrcAnd);  // plays no part
    canvas.BrushCopy(Rect(0, 0, 3, 1), source, Rect(0, 0, 3, 1), clWhite);
    const TColor key = clear ? kBack : clYellow;
    EXPECT_EQ(s.At(0, 0), key);
    EXPECT_EQ(s.At(1, 0), RGB(9, 9, 9));
    EXPECT_EQ(s.At(2, 0), key);
    EXPECT_EQ(canvas.Brush().Style(), clear ? bsClear : bsSolid);
  }
}

TEST(CanvasBrush, SettingAColourMakesAClearBrushSolid) {
  TPixelSurface s(1, 1, kBack);
  TCanvas canvas(s);
  canvas.Brush().SetStyle(bsClear);
  canvas.FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(s.At(0, 0), kBack);
  canvas.Brush().SetColor(clRed);
  EXPECT_EQ(canvas.Brush().Style(), bsSolid);
  canvas.FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(s.At(0, 0), clRed);
}

TEST(CanvasCopy, StretchesNearestPixelAndSkipsSourceOffItsSurface) {
  TBitmap source(2, 1, clRed);
  source.Canvas().SetPixel(1, 0, clBlue);
  TPixelSurface s(5, 2, kBack);
  TCanvas canvas(s);
  canvas.CopyRect(Rect(0, 0, 4, 2), source.Canvas(), Rect(0, 0, 2, 1));
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(s.At(0, y), clRed);
    EXPECT_EQ(s.At(1, y), clRed);
    EXPECT_EQ(s.At(2, y), clBlue);
    EXPECT_EQ(s.At(3, y), clBlue);
    EXPECT_EQ(s.At(4, y), kBack);
  }
  // A source rectangle hanging off the source's left: those pixels stay.
  canvas.CopyRect(Rect(0, 0, 3, 1), source.Canvas(), Rect(-1, 0, 2, 1));
  EXPECT_EQ(s.At(0, 0), clRed);  // unchanged from before
  EXPECT_EQ(s.At(1, 0), clRed);
  EXPECT_EQ(s.At(2, 0), clBlue);
}

TEST(CanvasCopy, WithinOneSurfaceReadsThePixelsAsTheyWere) {
  TBitmap b(4, 1);
  for (int x = 0; x < 4; ++x) b.Canvas().SetPixel(x, 0, RGB(x, 0, 0));
  b.Canvas().CopyRect(Rect(1, 0, 4, 1), b.Canvas(), Rect(0, 0, 3, 1));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(b.Surface().At(x, 0), RGB(x == 0 ? 0 : x - 1, 0, 0)) << x;
}

TEST(CanvasFill, FillsOfOtherColoursAndWidthsInTurnEachPaintTheirOwn) {
  // Narrower and wider than the fill before, in its colour and in another.
  const struct {
    TColor colour;
    TRect r;
  } kFills[] = {{kInk, Rect(0, 0, 12, 2)},
                {RGB(1, 2, 3), Rect(2, 2, 5, 4)},
                {RGB(1, 2, 3), Rect(0, 4, 12, 6)},
                {kInk, Rect(6, 2, 8, 3)},
                {kBack, Rect(1, 0, 3, 6)}};
  TPixelSurface s(12, 6, kBack);
  TPixelSurface expected(12, 6, kBack);
  TCanvas canvas(s);
  for (const auto& f : kFills) {
    canvas.Brush().SetColor(f.colour);
    canvas.FillRect(f.r);
    for (int y = f.r.Top; y < f.r.Bottom; ++y)
      for (int x = f.r.Left; x < f.r.Right; ++x) expected.At(x, y) = f.colour;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 12; ++x)
        ASSERT_EQ(s.At(x, y), expected.At(x, y))
            << "after the fill of " << f.r.Left << "," << f.r.Top << " at " << x << "," << y;
  }
}

TEST(CanvasChangedArea, RecordsMergesAndHandsOver) {
  TPixelSurface s(100, 100, kBack);
  TCanvas canvas(s);
  canvas.Brush().SetColor(kInk);
  canvas.FillRect(Rect(0, 0, 10, 10));
  canvas.FillRect(Rect(10, 0, 20, 10));   // shares an edge: merged
  canvas.FillRect(Rect(50, 50, 60, 60));  // apart: kept apart
  EXPECT_EQ(canvas.Changed().Rects(),
            (std::vector<TRect>{Rect(0, 0, 20, 10), Rect(50, 50, 60, 60)}));
  EXPECT_EQ(canvas.Changed().Take().size(), 2u);
  EXPECT_TRUE(canvas.Changed().Empty());

  // Many scattered changes: a few rectangles that still cover every one.
  canvas.Brush().SetColor(RGB(1, 2, 3));
  std::vector<TRect> drawn;
  for (int i = 0; i < 20; ++i) {
    drawn.push_back(Bounds((i * 37) % 90, (i * 53) % 90, 3, 3));
    canvas.FillRect(drawn.back());
  }
  const std::vector<TRect> rects = canvas.Changed().Rects();
  EXPECT_LE(rects.size(), TChangedArea::kMaxRects);
  for (const TRect& d : drawn) {
    bool covered = false;
    for (const TRect& r : rects) covered = covered || Intersect(r, d) == d;
    EXPECT_TRUE(covered) << d.Left << "," << d.Top;
  }
}

TEST(CanvasChangedArea, LeavesOutRowsWrittenWithTheColoursTheyHad) {
  TPixelSurface s(20, 20, kBack);
  TCanvas canvas(s);
  std::vector<TRect> told;
  canvas.OnChange = [&](const TRect& r) { told.push_back(r); };
  canvas.Brush().SetColor(kBack);
  canvas.FillRect(Rect(0, 0, 20, 20));  // as it was
  TPixelSurface picture(4, 3, kBack);
  picture.At(1, 2) = kInk;  // only its last row differs from the ground
  canvas.DrawPicture(5, 5, picture.Data(), 4, 3, 4);
  canvas.CopyRect(Rect(10, 10, 14, 13), canvas, Rect(10, 0, 14, 3));  // the same colours
  canvas.SetPixel(0, 0, kBack);
  EXPECT_EQ(canvas.Changed().Rects(), (std::vector<TRect>{Rect(5, 7, 9, 8)}));
  // Every call wrote, and says so.
  EXPECT_EQ(told, (std::vector<TRect>{Rect(0, 0, 20, 20), Rect(5, 5, 9, 8), Rect(10, 10, 14, 13),
                                      Rect(0, 0, 1, 1)}));
}

TEST(CanvasChangedArea, OneNotificationPerCallWithTheAreaWritten) {
  TPixelSurface s(10, 10, kBack);
  TCanvas canvas(s);
  std::vector<TRect> told;
  canvas.OnChange = [&](const TRect& r) { told.push_back(r); };
  canvas.SetClipRegion({Rect(0, 0, 3, 3), Rect(5, 5, 8, 8)});
  canvas.Brush().SetColor(kInk);
  canvas.FillRect(Rect(0, 0, 10, 10));
  canvas.FillRect(Rect(3, 0, 5, 10));  // between the two parts: writes nothing
  EXPECT_EQ(told, (std::vector<TRect>{Rect(0, 0, 8, 8)}));
}

// Fills and masked pictures compare and write several pixels a step, the
// last step of a span overlapping the one before: along a fixed walk of
// positions, sizes and colours, each call leaves the pixels the plain
// per-pixel rule gives, every pixel it changed lies in the changed area, and
// a call that changed nothing records nothing.
TEST(CanvasSpans, FillsAndPicturesKeepThePixelRuleAndRecordEveryChange) {
  constexpr int kWide = 40, kHigh = 12;
  // A picture whose opaque runs are 1 to 21 pixels long, and its colours.
  constexpr int kPw = 30, kPh = 6;
  std::vector<TColor> colours(kPw * kPh);
  std::vector<std::uint8_t> opaque(kPw * kPh);
  for (int i = 0; i < kPw * kPh; ++i) {
    colours[i] = RGB(i * 7, 255 - i, i * 3);
    const int x = i % kPw, row = i / kPw;
    opaque[i] = (x / (row * 4 + 1)) % 2 == 0 ? 1 : 0;
  }
  const TOpaqueRuns picture(colours.data(), opaque.data(), kPw, kPh, kPw);
  TPixelSurface surface(kWide, kHigh, kBack);
  TPixelSurface model = surface;
  TCanvas canvas(surface);
  std::uint32_t seed = 12345;  // a fixed walk through positions and sizes
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  };
  for (int step = 0; step < 400; ++step) {
    const int x = next(kWide + 10) - 5, y = next(kHigh + 4) - 2;
    const bool fill = next(2) == 0;
    // Three colours, so that fills often meet pixels already of their colour.
    const TColor colour = std::array<TColor, 3>{kBack, kInk, RGB(1, 2, 3)}[next(3)];
    const TRect area = Bounds(x, y, next(kWide), next(5) + 1);
    const TPixelSurface before = model;
    for (int py = 0; py < kHigh; ++py)
      for (int px = 0; px < kWide; ++px) {
        if (fill && area.Contains(px, py)) model.At(px, py) = colour;
        const int qx = px - x, qy = py - y;
        if (!fill && qx >= 0 && qx < kPw && qy >= 0 && qy < kPh && opaque[qy * kPw + qx] != 0)
          model.At(px, py) = colours[qy * kPw + qx];
      }
    if (fill) {
      canvas.Brush().SetColor(colour);
      canvas.FillRect(area);
    } else {
      canvas.DrawPicture(x, y, picture, 0);
    }
    SCOPED_TRACE(testing::Message() << "step " << step << (fill ? " fill" : " picture"));
    ASSERT_TRUE(std::equal(surface.Data(), surface.Data() + kWide * kHigh, model.Data()));
    const std::vector<TRect> changed = canvas.Changed().Take();
    bool any = false;
    for (int py = 0; py < kHigh; ++py)
      for (int px = 0; px < kWide; ++px) {
        if (before.At(px, py) == model.At(px, py)) continue;
        any = true;
        ASSERT_TRUE(std::any_of(changed.begin(), changed.end(),
                                [&](const TRect& r) { return r.Contains(px, py); }))
            << "(" << px << ", " << py << ") changed unrecorded";
      }
    if (!any) {
      ASSERT_TRUE(changed.empty());
    }
  }
}

}  // namespace
}  // namespace zb
