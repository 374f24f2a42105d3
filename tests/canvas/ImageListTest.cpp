// Image lists: drawing through the mask or opaquely, nothing for an index
// outside the list, clipping at the canvas edges, and adding pictures cut from
// a bitmap with a mask.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/ImageList.h"

namespace zb {
namespace {

constexpr TColor kBack = RGB(0, 128, 0);

// A list of 3 x 2 pictures; picture k is RGB(k + 1, 0, 0) with its top-left
// pixel transparent.
void Fill(TImageList& list, int count) {
  list.SetWidth(3);
  list.SetHeight(2);
  for (int k = 0; k < count; ++k) {
    std::vector<std::uint8_t> opaque(6, 1);
    opaque[0] = 0;
    list.AddPicture(std::vector<TColor>(6, RGB(k + 1, 0, 0)), opaque);
  }
}

TEST(ImageListDraw, MaskedPaintsOnlyOpaquePixelsUnmaskedPaintsAll) {
  for (const bool masked : {true, false}) {
    SCOPED_TRACE(masked);
    TImageList list(nullptr);
    Fill(list, 2);
    list.SetMasked(masked);
    TPixelSurface s(6, 4, kBack);
    TCanvas canvas(s);
    list.Draw(canvas, 2, 1, 1);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) {
        const bool in_picture = x >= 2 && x < 5 && y >= 1 && y < 3;
        const bool hidden = masked && x == 2 && y == 1;
        EXPECT_EQ(s.At(x, y), in_picture && !hidden ? RGB(2, 0, 0) : kBack) << x << "," << y;
      }
    }
  }
}

// Rows with holes inside, clear ends, a wholly clear row and a wholly opaque
// one, drawn whole and cut by every edge, and through a clip region of two
// parts that cut its rows across and along: each pixel is the picture's where
// it is opaque and inside the clip, untouched elsewhere, and the changed area
// is exactly the box of the pixels written.
TEST(ImageListDraw, MaskedDrawMatchesThePixelRuleWhereverItIsCut) {
  constexpr int kW = 9, kH = 5;
  const char* const kMask[kH] = {"..##.#..#", ".........", "#########", "#.#.#.#.#", "....#...."};
  std::vector<TColor> colour;
  std::vector<std::uint8_t> opaque;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      colour.push_back(RGB(10 + x, 20 + y, 30));
      opaque.push_back(kMask[y][x] == '#' ? 1 : 0);
    }
  TImageList list(nullptr);
  list.SetWidth(kW);
  list.SetHeight(kH);
  list.AddPicture(colour, opaque);

  const std::vector<TRect> kParts = {Rect(0, 0, 12, 2), Rect(3, 3, 6, 8)};
  for (const bool clipped : {false, true})
    for (const auto& [px, py] : {std::pair{0, 0}, {2, 1}, {-3, -2}, {-1, 3}, {6, -4}, {8, 5}}) {
      SCOPED_TRACE(testing::Message() << px << "," << py << (clipped ? " clipped" : ""));
      TPixelSurface s(12, 8, kBack);
      TCanvas canvas(s);
      if (clipped) canvas.SetClipRegion(kParts);
      list.Draw(canvas, px, py, 0);
      TRect box;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
          const int u = x - px, v = y - py;
          const bool in_clip =
              !clipped || std::any_of(kParts.begin(), kParts.end(),
                                      [&](const TRect& r) { return r.Contains(x, y); });
          const bool written =
              in_clip && u >= 0 && u < kW && v >= 0 && v < kH && kMask[v][u] == '#';
          EXPECT_EQ(s.At(x, y), written ? RGB(10 + u, 20 + v, 30) : kBack) << x << "," << y;
          if (written) box = Union(box, Rect(x, y, x + 1, y + 1));
        }
      EXPECT_EQ(canvas.Changed().BoundingRect(), box);
    }
}

TEST(ImageListDraw, AnIndexOutsideTheListDrawsNothing) {
  TImageList list(nullptr);
  Fill(list, 9);
  TPixelSurface s(4, 3, kBack);
  TCanvas canvas(s);
  for (int index : {-1, 9, 10, 1 << 30}) {
    list.Draw(canvas, 0, 0, index);
    EXPECT_TRUE(canvas.Changed().Empty()) << index;
  }
  EXPECT_EQ(s.At(1, 1), kBack);
  list.Draw(canvas, 0, 0, 8);
  EXPECT_EQ(s.At(1, 1), RGB(9, 0, 0));
}

TEST(ImageListDraw, ClippedAtTheCanvasEdges) {
  TImageList list(nullptr);
  Fill(list, 1);
  list.SetMasked(false);
  TPixelSurface s(4, 3, kBack);
  TCanvas canvas(s);
  list.Draw(canvas, -2, -1, 0);  // only its bottom-right pixel lands
  list.Draw(canvas, 3, 2, 0);    // only its top-left pixel lands
  EXPECT_EQ(canvas.Changed().Rects(), (std::vector<TRect>{Rect(0, 0, 1, 1), Rect(3, 2, 4, 3)}));
  EXPECT_EQ(s.At(0, 0), RGB(1, 0, 0));
  EXPECT_EQ(s.At(3, 2), RGB(1, 0, 0));
  EXPECT_EQ(s.At(1, 0), kBack);
}

TEST(ImageListAdd, CutsPicturesAndTakesWhiteMaskPixelsAsTransparent) {
  TImageList list(nullptr);
  list.SetWidth(2);
  list.SetHeight(2);
  // 5 columns: two whole pictures, the last column left over.
  TBitmap image(5, 2, clRed);
  image.Canvas().SetPixel(2, 0, clBlue);
  TBitmap mask(5, 2, clBlack);
  mask.Canvas().SetPixel(3, 1, clWhite);
  EXPECT_EQ(list.Add(image, &mask), 0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.PictureColour(1)[0], clBlue);
  EXPECT_EQ(std::vector<std::uint8_t>(list.PictureOpaque(1), list.PictureOpaque(1) + 4),
            (std::vector<std::uint8_t>{1, 1, 1, 0}));
  EXPECT_EQ(list.Add(image, nullptr), 2);  // no mask: all opaque
  EXPECT_EQ(list.PictureOpaque(3)[3], 1);
  EXPECT_EQ(list.Add(TBitmap(1, 2), nullptr), -1);  // narrower than a picture
  EXPECT_EQ(list.Add(TBitmap(4, 1), nullptr), -1);  // shorter
  EXPECT_EQ(list.Count(), 4);

  // A new picture size empties the list; sizes below 1 are ignored.
  list.SetHeight(0);
  EXPECT_EQ(list.Count(), 4);
  list.SetHeight(3);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace zb
