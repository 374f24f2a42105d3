// The client area's picture kept on a window at a scale by two roads at once:
// the host's image, refreshed by the pixels that differ and put part by part,
// and the window drawn directly with the canvas's fills and named pictures.
// Whatever the drawing, the picture controls shown, hidden and moved over it,
// the window drawing refusing or going away, and the window losing pixels and
// having them drawn anew, each presentation leaves the window showing the
// canvas with the visible pictures over it, every window pixel.
#include "platform/host/ClientPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/forms/Composition.h"
#include "platform/forms/Controls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "tests/support/TestPictures.h"

namespace zb {
namespace {

constexpr int kW = 48;
constexpr int kH = 36;
constexpr TColor kBack = RGB(0, 120, 0);

// The window: its pixels, drawn on by the host's puts and by the echo, which
// draws by its own reading of the drawing rule and refuses when told to.
class TWindow : public ICanvasEcho {
 public:
  explicit TWindow(int scale) : Scale(scale), Pixels(kW * scale, kH * scale, clBlack) {}
  const int Scale;
  TPixelSurface Pixels;
  bool Refuse = false;
  int Drawn = 0;

  bool Fill(const TRect& part, TColor colour) override {
    if (Refuse) return false;
    ++Drawn;
    for (int y = part.Top; y < part.Bottom; ++y)
      for (int x = part.Left; x < part.Right; ++x) Square(x, y, colour);
    return true;
  }
  bool Picture(const TRect& part, int x, int y, const TNamedPicture& p) override {
    if (Refuse) return false;
    ++Drawn;
    test::PaintPicture(part, x, y, p, [&](int px, int py, TColor c) { Square(px, py, c); });
    return true;
  }
  // Window pixels of game rectangle `r` from the host's image.
  void Put(const std::vector<std::uint32_t>& image, const TRect& r) {
    const TRect to = ScaledRect(r, Scale);
    for (int y = to.Top; y < to.Bottom; ++y)
      for (int x = to.Left; x < to.Right; ++x)
        Pixels.At(x, y) = image[static_cast<std::size_t>(y) * kW * Scale + x];
  }

 private:
  void Square(int gx, int gy, TColor c) {
    for (int dy = 0; dy < Scale; ++dy)
      for (int dx = 0; dx < Scale; ++dx) Pixels.At(gx * Scale + dx, gy * Scale + dy) = c;
  }
};

class TNoRepaint : public IGameInput {
 public:
  bool Idle() override { return true; }
  void MouseMove(TShiftState, int, int) override {}
  void MouseDown(TMouseButton, TShiftState, int, int) override {}
  void MenuPick(TMenuItem&) override {}
  bool Repaint(const TRect&) override { return true; }  // the canvas holds its picture
};

TImage* AddImage(TForm& form, TRect bounds, TColor colour) {
  auto* image = new TImage(&form);
  image->SetParentComponent(&form);
  image->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(bounds.Width() - 2, bounds.Height() - 2);  // smaller than its control
  TCanvas& c = bitmap->Canvas();
  c.Brush().SetColor(colour);
  c.FillRect(Rect(0, 0, bounds.Width(), bounds.Height()));
  image->Picture()->SetGraphic(std::move(bitmap));
  image->SetVisible(false);
  return image;
}

void FillList(TImageList& list, int seed) {
  test::FillTwoPictures(list, seed, 7, 5);
}

// The first window pixel that does not show the composed client area, as text.
std::string FirstWrongPixel(TForm& form, const TWindow& window) {
  const std::vector<TPictureLayer> layers = VisiblePictures(form);
  for (const TBlit& b : ComposeArea(Rect(0, 0, kW, kH), form.Surface(), layers))
    for (int y = 0; y < b.From.Height(); ++y)
      for (int x = 0; x < b.From.Width(); ++x) {
        const TColor want = b.Source->At(b.From.Left + x, b.From.Top + y);
        const int gx = b.ToX + x, gy = b.ToY + y, s = window.Scale;
        for (int dy = 0; dy < s; ++dy)
          for (int dx = 0; dx < s; ++dx)
            if (window.Pixels.At(gx * s + dx, gy * s + dy) != want)
              return "game pixel " + std::to_string(gx) + "," + std::to_string(gy);
      }
  return {};
}

TEST(ClientPicture, TheWindowShowsTheClientAreaWhicheverRoadThePixelsTake) {
  for (const int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    TForm form(nullptr);
    form.SetClientWidth(kW);
    form.SetClientHeight(kH);
    TImage* pictures[] = {AddImage(form, Bounds(4, 4, 12, 9), RGB(200, 0, 0)),
                          AddImage(form, Bounds(20, 15, 16, 10), RGB(0, 0, 200))};
    TCanvas& canvas = form.Canvas();
    canvas.RememberPictures(true);
    canvas.Brush().SetColor(kBack);
    canvas.FillRect(Rect(0, 0, kW, kH));
    TClientPicture picture(form);
    TWindow window(scale);
    TNoRepaint input;
    std::vector<std::uint32_t> image(static_cast<std::size_t>(kW) * scale * kH * scale, 0);
    const TEnlargedImage enlarged{image.data(), kW * scale, scale, TPixelOrder::AsCanvas};
    // The first showing: all of it, through the image.
    TChangedArea unused;
    picture.Refresh(Rect(0, 0, kW, kH), enlarged, unused);
    window.Put(image, Rect(0, 0, kW, kH));
    picture.DrawOnWindow(&window);

    std::mt19937 rng(20270102 + scale);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    TImageList masked(nullptr), unmasked(nullptr);
    FillList(masked, 1);
    FillList(unmasked, 2);
    unmasked.SetMasked(false);
    const TColor colours[] = {kBack, RGB(250, 250, 0), RGB(0, 0, 0)};
    int presented = 0;
    for (int step = 0; step < 2500; ++step) {
      SCOPED_TRACE(step);
      window.Refuse = pick(6) == 0;
      const int op = pick(16);
      const int x = pick(kW + 6) - 4, y = pick(kH + 6) - 4;
      if (op < 5) {
        // A moving picture, as the bar and the ball move, and pictures that stand.
        (pick(2) ? masked : unmasked).Draw(canvas, pick(3) ? x : 30, pick(3) ? y : 2, pick(2));
      } else if (op < 8) {
        canvas.Brush().SetColor(colours[pick(3)]);
        canvas.FillRect(Bounds(x, y, pick(16), pick(12)));
      } else if (op == 8) {
        const TRect from = Bounds(pick(kW), pick(kH), 1 + pick(10), 1 + pick(10));
        canvas.CopyRect(Bounds(x, y, from.Width(), from.Height()), canvas, from);
      } else if (op == 9) {
        TImage* p = pictures[pick(2)];
        p->SetVisible(!p->Visible());
      } else if (op == 10) {
        pictures[1]->SetBounds(pick(kW - 10), pick(kH - 8), 16, 10);
      } else if (op == 11) {
        // The host stops drawing on the window (it moves) and starts again.
        picture.DrawOnWindow(pick(2) ? &window : nullptr);
      } else if (op == 12) {
        // Part of the window lost (uncovered): drawn anew by the repaint rule
        // and put whole, whatever changed meanwhile elsewhere.
        const TRect box = Intersect(Bounds(x, y, 1 + pick(20), 1 + pick(20)), Rect(0, 0, kW, kH));
        if (box.IsEmpty()) continue;
        const TRect lost = ScaledRect(box, scale);
        for (int py = lost.Top; py < lost.Bottom; ++py)
          for (int px = lost.Left; px < lost.Right; ++px) window.Pixels.At(px, py) = RGB(1, 2, 3);
        picture.Repaint(box, input);
        TChangedArea changed;
        picture.Refresh(box, enlarged, changed);
        window.Put(image, box);
      } else {
        for (const TRect& r : picture.RefreshChanges(enlarged)) window.Put(image, r);
        ++presented;
        ASSERT_EQ(FirstWrongPixel(form, window), "");
      }
    }
    for (const TRect& r : picture.RefreshChanges(enlarged)) window.Put(image, r);
    EXPECT_EQ(FirstWrongPixel(form, window), "");
    EXPECT_GT(presented, 300);
    EXPECT_GT(window.Drawn, 200);
  }
}

}  // namespace
}  // namespace zb
