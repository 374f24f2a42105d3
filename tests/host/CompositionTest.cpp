// The upload plan: every pixel of the area exactly once, from the topmost
// picture that covers it, else from the canvas; never outside a source.
#include "platform/forms/Composition.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/forms/Controls.h"
#include "platform/graphics/Bitmap.h"

namespace zb {
namespace {

constexpr TColor kCanvas = RGB(0, 128, 0);
constexpr TColor kLower = RGB(10, 20, 30);
constexpr TColor kUpper = RGB(200, 100, 50);

struct Screen {
  std::vector<TColor> pixels = std::vector<TColor>(100 * 80, clNone);
  std::vector<int> writes = std::vector<int>(100 * 80, 0);
};

// Applies the plan to a 100 by 80 screen, checking every read stays on its source.
Screen Apply(const std::vector<TBlit>& blits) {
  Screen s;
  for (const TBlit& b : blits) {
    EXPECT_FALSE(b.From.IsEmpty());
    EXPECT_EQ(Intersect(b.From, b.Source->BoundsRect()), b.From) << "reads outside its source";
    for (int y = 0; y < b.From.Height(); ++y) {
      for (int x = 0; x < b.From.Width(); ++x) {
        const int sx = b.ToX + x, sy = b.ToY + y;
        if (sx < 0 || sy < 0 || sx >= 100 || sy >= 80) {
          ADD_FAILURE() << "writes outside the client area at " << sx << "," << sy;
          return s;
        }
        s.pixels[sy * 100 + sx] = b.Source->At(b.From.Left + x, b.From.Top + y);
        ++s.writes[sy * 100 + sx];
      }
    }
  }
  return s;
}

TEST(Composition, PicturesCoverTheCanvasWhereTheyLie) {
  const TPixelSurface canvas(100, 80, kCanvas);
  const TPixelSurface lower(30, 20, kLower);
  const TPixelSurface upper(40, 10, kUpper);
  // The upper control is larger than its picture: beyond the picture the one below shows.
  const std::vector<TPictureLayer> layers = {{Bounds(10, 10, 30, 20), &lower},
                                             {Bounds(25, 15, 60, 30), &upper}};
  struct Case {
    const char* name;
    TRect area;
  };
  const Case cases[] = {
      {"whole client area", Rect(0, 0, 100, 80)},
      {"inside the lower picture", Rect(12, 12, 20, 14)},
      {"across both pictures", Rect(5, 5, 70, 40)},
      {"partly off the canvas", Rect(-20, 60, 150, 120)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Screen s = Apply(ComposeArea(c.area, canvas, layers));
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 100; ++x) {
        const int i = y * 100 + x;
        if (!c.area.Contains(x, y)) {
          ASSERT_EQ(s.writes[i], 0) << x << "," << y;
          continue;
        }
        TColor expected = kCanvas;
        if (Bounds(10, 10, 30, 20).Contains(x, y)) expected = kLower;
        if (Bounds(25, 15, 40, 10).Contains(x, y)) expected = kUpper;
        ASSERT_EQ(s.writes[i], 1) << x << "," << y;
        ASSERT_EQ(s.pixels[i], expected) << x << "," << y;
      }
    }
  }
}

TEST(Composition, OnlyVisibleImagesWithPicturesAreLayers) {
  TForm form(nullptr);
  form.SetClientWidth(100);
  form.SetClientHeight(80);
  auto make_image = [&](bool visible, bool with_picture) {
    auto* image = new TImage(&form);
    image->SetParentComponent(&form);
    image->SetBounds(10, 10, 20, 20);
    image->SetVisible(visible);
    if (with_picture) {
      auto bitmap = std::make_unique<TBitmap>();
      bitmap->SetSize(20, 20);
      image->Picture()->SetGraphic(std::move(bitmap));
    }
    return image;
  };
  make_image(true, true);
  make_image(false, true);
  make_image(true, false);
  TImage* shown_last = make_image(true, true);
  const std::vector<TPictureLayer> layers = VisiblePictures(form);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[1].Pixels, &shown_last->Picture()->Graphic()->Surface());
  // The controls found once still answer for what is visible at each call.
  const std::vector<const TImage*> controls = PictureControls(form);
  EXPECT_EQ(controls.size(), 4u);
  shown_last->SetVisible(false);
  EXPECT_EQ(VisiblePictures(controls).size(), 1u);
}

}  // namespace
}  // namespace zb
