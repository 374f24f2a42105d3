// Whole-pixel enlargement and the mapping between window and game pixels: every
// enlarged pixel comes from the game pixel under it, parts off the surface are
// never read, window positions left of or above the playfield floor correctly.
#include "platform/graphics/PixelScale.h"

#include <gtest/gtest.h>

#include <vector>

namespace zb {
namespace {

// A 7 by 5 surface whose every pixel differs from the others.
TPixelSurface Numbered() {
  TPixelSurface s(7, 5);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.At(x, y) = RGB(x * 30, y * 40, 200);
  return s;
}

TEST(PixelScale, EachEnlargedPixelIsTheGamePixelUnderIt) {
  const TPixelSurface source = Numbered();
  std::vector<TColor> out;
  for (int scale = 1; scale <= 4; ++scale) {
    const TRect from = Rect(2, 1, 6, 4);
    ASSERT_EQ(Enlarge(source, from, scale, out), from);
    const int width = from.Width() * scale;
    ASSERT_EQ(out.size(), static_cast<std::size_t>(width * from.Height() * scale));
    for (int y = 0; y < from.Height() * scale; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(out[static_cast<std::size_t>(y * width + x)],
                  source.At(from.Left + x / scale, from.Top + y / scale))
            << "scale " << scale << " at (" << x << ", " << y << ")";
  }
}

TEST(PixelScale, EnlargesIntoAWiderImageInTheServersLayoutTouchingNothingElse) {
  const TPixelSurface source = Numbered();
  constexpr std::uint32_t kUntouched = 0xDEADBEEF;
  for (int scale : {1, 2, 3, 4, 5}) {
    // An image 40 pixels wide; the part goes 3 rows down and 2 pixels in. It is
    // 6 pixels wide: rows go four pixels at a time where they can, then singly.
    constexpr std::ptrdiff_t kStride = 40;
    std::vector<std::uint32_t> image(kStride * 30, kUntouched);
    const TRect part = Rect(1, 2, 7, 5);
    EnlargeTo(source, part, scale, image.data() + 3 * kStride + 2, kStride,
              TPixelOrder::RedBlueSwapped);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < kStride; ++x) {
        const int gx = x - 2, gy = y - 3;
        const bool inside =
            gx >= 0 && gy >= 0 && gx < part.Width() * scale && gy < part.Height() * scale;
        const std::uint32_t got = image[static_cast<std::size_t>(y * kStride + x)];
        if (!inside) {
          ASSERT_EQ(got, kUntouched) << "scale " << scale << " at (" << x << ", " << y << ")";
          continue;
        }
        const TColor c = source.At(part.Left + gx / scale, part.Top + gy / scale);
        // 0x00RRGGBB: red in the third byte, blue in the lowest.
        ASSERT_EQ(got,
                  static_cast<std::uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)))
            << "scale " << scale << " at (" << x << ", " << y << ")";
      }
  }
}

// The server's image of `part` of `source`, enlarged 2 pixels in and 3 rows
// down in an image 200 pixels wide, the rest of the image untouched.
struct TServerImage {
  static constexpr std::ptrdiff_t kStride = 200;
  static constexpr std::uint32_t kUntouched = 0xDEADBEEF;
  std::vector<std::uint32_t> Pixels = std::vector<std::uint32_t>(kStride * 30, kUntouched);
  std::uint32_t* PartAt() { return Pixels.data() + 3 * kStride + 2; }
};

TEST(PixelScale, RefreshWritesWhatChangedAndReportsWhere) {
  // Wide enough for whole blocks of eight pixels and a tail; the part leaves
  // out the first column and the last row.
  TPixelSurface source(37, 6);
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x) source.At(x, y) = RGB(x * 7, y * 40, 255 - x);
  const TRect part = Rect(1, 0, 37, 5);
  struct Case {
    std::vector<TPoint> changed;  // pixels given a new colour
    TRect reported;               // the changed area RefreshEnlarged reports
  };
  const Case cases[] = {
      {{}, TRect{}},
      {{{1, 0}}, Rect(1, 0, 2, 1)},                      // the part's first pixel
      {{{36, 4}}, Rect(36, 4, 37, 5)},                   // its last, in the tail
      {{{9, 2}, {16, 2}}, Rect(9, 2, 17, 3)},            // two blocks of one row
      {{{30, 1}, {4, 3}}, Rect(4, 1, 31, 4)},            // rows apart
      {{{0, 2}, {20, 5}}, TRect{}},                      // outside the part: not looked at
      {{{0, 1}, {12, 1}, {12, 4}}, Rect(12, 1, 13, 5)},  // inside and outside
      {{{1, 4}, {36, 4}}, Rect(1, 4, 37, 5)},            // a whole row, blocks and tail
  };
  for (TPixelOrder order : {TPixelOrder::AsCanvas, TPixelOrder::RedBlueSwapped})
    for (int scale : {1, 2, 3, 4, 5})
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << scale << ", " << c.changed.size() << " changed, swapped "
                     << (order != TPixelOrder::AsCanvas));
        TPixelSurface now = source;
        TServerImage image;
        EnlargeTo(now, part, scale, image.PartAt(), TServerImage::kStride, order);
        for (const TPoint& p : c.changed) now.At(p.X, p.Y) ^= 0x00808080;
        EXPECT_EQ(RefreshEnlarged(now, part, scale, image.PartAt(), TServerImage::kStride, order),
                  c.reported);
        // As if the whole part were enlarged anew, and nothing else touched.
        TServerImage expected;
        EnlargeTo(now, part, scale, expected.PartAt(), TServerImage::kStride, order);
        ASSERT_EQ(image.Pixels, expected.Pixels);
      }
}

TEST(PixelScale, RefreshWritesOnlyTheSpansThatDiffer) {
  // Marks inside squares whose game pixels did not change survive, in the
  // changed row left of the change and in a row that matches, beside a
  // square's top-left pixel and below it: only that pixel is read, and only
  // the differing span is written. The rows are wide enough for blocks of
  // eight pixels and a tail.
  TPixelSurface source(20, 5);
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x) source.At(x, y) = RGB(x * 12, y * 40, 200);
  for (int scale : {2, 3, 4}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    TServerImage image;
    const TRect part = source.BoundsRect();
    EnlargeTo(source, part, scale, image.PartAt(), TServerImage::kStride);
    auto in_square = [&](int x, int y, int dx, int dy) -> std::uint32_t& {
      return image.PartAt()[(y * scale + dy) * TServerImage::kStride + x * scale + dx];
    };
    const struct {
      int x, y, dx, dy;
    } marks[] = {{1, 2, 1, 1}, {5, 2, 1, 0}, {6, 0, 1, 0}, {4, 0, 1, 1}, {18, 3, 1, 0}};
    for (const auto& m : marks) in_square(m.x, m.y, m.dx, m.dy) = 0x00ABCDEF;
    TPixelSurface now = source;
    now.At(13, 2) = clBlack;
    EXPECT_EQ(RefreshEnlarged(now, part, scale, image.PartAt(), TServerImage::kStride),
              Rect(13, 2, 14, 3));
    EXPECT_EQ(in_square(13, 2, 0, 0), clBlack);
    EXPECT_EQ(in_square(13, 2, 1, 1), clBlack);
    for (const auto& m : marks)
      EXPECT_EQ(in_square(m.x, m.y, m.dx, m.dy), 0x00ABCDEFu) << m.x << ", " << m.y;
  }
}

TEST(PixelScale, EnlargesOnlyThePartOnTheSurface) {
  const TPixelSurface source = Numbered();
  std::vector<TColor> out{1, 2, 3};
  // Hanging over the top left and the bottom right: only the part on it.
  EXPECT_EQ(Enlarge(source, Rect(-3, -2, 2, 2), 2, out), Rect(0, 0, 2, 2));
  EXPECT_EQ(out.size(), 16u);
  EXPECT_EQ(out[0], source.At(0, 0));
  EXPECT_EQ(out[15], source.At(1, 1));
  EXPECT_EQ(Enlarge(source, Rect(5, 3, 40, 40), 3, out), Rect(5, 3, 7, 5));
  EXPECT_EQ(out.size(), 36u);
  EXPECT_EQ(out.back(), source.At(6, 4));
  // Nothing of it on the surface, or no scale: nothing, and nothing left over.
  EXPECT_TRUE(Enlarge(source, Rect(7, 0, 9, 2), 2, out).IsEmpty());
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(Enlarge(source, Rect(0, 0, 2, 2), 0, out).IsEmpty());
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(Enlarge(TPixelSurface(), Rect(0, 0, 2, 2), 2, out).IsEmpty());
}

TEST(PixelScale, WindowPixelsMapToTheGamePixelsTheyShow) {
  struct Case {
    int offset, scale, game;
  };
  // Offsets from the playfield's origin; left of it they belong to pixels -1, -2...
  const Case cases[] = {{0, 1, 0},     {499, 1, 499},  {0, 2, 0},   {1, 2, 0},   {2, 2, 1},
                        {999, 2, 499}, {1000, 2, 500}, {-1, 2, -1}, {-2, 2, -1}, {-3, 2, -2},
                        {5, 3, 1},     {-1, 3, -1},    {-3, 3, -1}, {-4, 3, -2}, {7, 4, 1}};
  for (const Case& c : cases) EXPECT_EQ(FloorDiv(c.offset, c.scale), c.game) << c.offset;

  EXPECT_EQ(ScaledRect(Rect(3, 4, 10, 20), 3), Rect(9, 12, 30, 60));
  // A window area covers every game pixel it touches, even in part.
  EXPECT_EQ(GameRectCovering(Rect(9, 12, 30, 60), 3), Rect(3, 4, 10, 20));
  EXPECT_EQ(GameRectCovering(Rect(1, 1, 2, 2), 2), Rect(0, 0, 1, 1));
  EXPECT_EQ(GameRectCovering(Rect(1, 3, 6, 7), 2), Rect(0, 1, 3, 4));
  EXPECT_EQ(GameRectCovering(Rect(-3, -1, 1, 1), 2), Rect(-2, -1, 1, 1));
}

TEST(PixelScale, LargestFittingScale) {
  struct Case {
    int room_width, room_height, scale;
  };
  // The window at scale 1 is 500 by 525 (playfield and menu bar).
  const Case cases[] = {{2400, 1500, 2}, {3840, 2160, 4}, {1920, 1080, 2},  {1024, 768, 1},
                        {1000, 1049, 1}, {1000, 1050, 2}, {5000, 5250, 10}, {400, 300, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(LargestFittingScale(500, 525, c.room_width, c.room_height), c.scale)
        << c.room_width << "x" << c.room_height;
  EXPECT_EQ(LargestFittingScale(0, 525, 2400, 1500), 1);
}

}  // namespace
}  // namespace zb
