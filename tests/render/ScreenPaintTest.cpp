// The full paint: title mode before the first game, the playfield after, what
// covers what, and the brush left for the frame step's erases.
#include <gtest/gtest.h>

#include "replay/GameHarness.h"
#include "tests/support/PictureChecks.h"

namespace zb {
namespace {

// Pixels of the 500 by 500 client area outside `except` in which `a` and `b` differ.
int Differences(const TPixelSurface& a, const TPixelSurface& b, const TRect& except = {}) {
  int wrong = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x)
      if (!except.Contains(x, y)) wrong += (a.At(x, y) & kColorMask) != (b.At(x, y) & kColorMask);
  return wrong;
}

TEST(ScreenPaint, TheTitleShowsItsPictureAndTheStartButtonOnly) {
  TGameHarness h;  // created and first painted, Stage 0
  EXPECT_EQ(h.Looks(), "1000");
  // The whole title picture, with no counters or spare balls over it; the
  // paint does not reach under the Start button, which shows there.
  const TPixelSurface& title = h.Game().BitmapList1->Bitmap()->Surface();
  ASSERT_EQ(title.Width(), 500);
  ASSERT_EQ(title.Height(), 500);
  EXPECT_EQ(Differences(h.Game().Surface(), title, h.Game().Image1->BoundsRect()), 0);
  // The title leaves the brush as it was.
  h.Canvas().Brush().SetColor(clRed);
  h.Game().FormPaint(nullptr);
  EXPECT_EQ(h.Canvas().Brush().Color(), clRed);
}

TEST(ScreenPaint, ThePlayfieldDrawsGridBarBallCountersAndSpareBalls) {
  TGameHarness h;
  TForm1& g = h.Game();
  h.StartFromMenu();  // stage 1, Lives 2, bar at 213, ball at (200, 320)
  EXPECT_EQ(h.Looks(), "0000");
  EXPECT_EQ(h.Pixel(3, 3), clGreen);
  // Row 2 holds kinds 1 to 6 in columns 1 to 6; row 1 and column 7 are empty.
  for (int c = 1; c <= 6; ++c) {
    const TRect r = TForm1::CellRect(2, c);
    EXPECT_EQ(PictureMismatches(h.Canvas(), *g.BlockImageList, c, r.Left, r.Top), 0)
        << "column " << c;
    EXPECT_EQ(PixelsNot(h.Canvas(), Rect(r.Right, r.Top, r.Right + BlockGapX, r.Bottom), clGreen),
              0)
        << "the gap after column " << c;
    EXPECT_EQ(PixelsNot(h.Canvas(), Rect(r.Left, r.Bottom, r.Right, r.Bottom + BlockGapY), clGreen),
              0)
        << "the gap below column " << c;
  }
  EXPECT_EQ(PixelsNot(h.Canvas(), TForm1::CellRect(1, 1), clGreen), 0);
  EXPECT_EQ(PixelsNot(h.Canvas(), TForm1::CellRect(2, 7), clGreen), 0);
  // Bar and ball over the window colour: the ball's transparent corners green.
  EXPECT_EQ(PictureMismatches(h.Canvas(), *g.BarImageList, 0, g.BarX, BarTop), 0);
  EXPECT_EQ(PictureMismatches(h.Canvas(), *g.BallImageList, 0, 200, 320), 0);
  EXPECT_EQ(ReadCounter(h.Canvas(), *g.DigitImageList, ScoreX, ScoreY), "_______0");
  EXPECT_EQ(ReadCounter(h.Canvas(), *g.DigitImageList, HiScoreX, HiScoreY), "_______0");
  EXPECT_EQ(PictureMismatches(h.Canvas(), *g.BallImageList, 0, LivesX, LivesY), 0);
  EXPECT_EQ(PictureMismatches(h.Canvas(), *g.BallImageList, 0, LivesX, LivesY + BallHeight), 0);
}

TEST(ScreenPaint, LeavesTheBrushInTheWindowColourForTheIncrementalErases) {
  TGameHarness h;
  h.StartFromMenu();
  h.Canvas().Brush().SetColor(clRed);
  h.Game().FormPaint(nullptr);
  EXPECT_EQ(h.Canvas().Brush().Color(), clGreen);
  EXPECT_EQ(h.Canvas().CopyMode(), cmSrcCopy);
  // A fill without setting the colour, as the block and bar erases do.
  h.Canvas().FillRect(Rect(100, 100, 110, 110));
  EXPECT_EQ(h.Pixel(105, 105), clGreen);
}

TEST(ScreenPaint, LaterPicturesCoverEarlierOnes) {
  TGameHarness h;
  TForm1& g = h.Game();
  h.StartFromMenu();
  const TImageList& ball = *g.BallImageList;
  const TImageList& bar = *g.BarImageList;
  const TImageList& digits = *g.DigitImageList;
  // The ball over the bar: its opaque pixels, the bar's through its corners.
  g.BallX = g.BarX + 20;
  g.BallY = BarTop + 20;
  g.FormPaint(nullptr);
  for (int y = 0; y < BallHeight; ++y)
    for (int x = 0; x < BallWidth; ++x) {
      const TColor below = DrawnPixel(bar, g.BarFrame, 20 + x, 20 + y, clGreen);
      ASSERT_EQ(h.Pixel(g.BallX + x, g.BallY + y), DrawnPixel(ball, 0, x, y, below))
          << "ball pixel " << x << "," << y;
    }
  // A low ball under the opaque score counter: the ball above its top row, the
  // counter's first two blank places over the rest.
  g.BallX = ScoreX;
  g.BallY = ScoreY - 5;
  g.FormPaint(nullptr);
  int over_counter = 0;
  for (int y = 0; y < BallHeight; ++y)
    for (int x = 0; x < BallWidth; ++x) {
      const int sy = g.BallY + y;
      const TColor want = sy < ScoreY ? DrawnPixel(ball, 0, x, y, clGreen)
                                      : DrawnPixel(digits, 10, x % DigitWidth, sy - ScoreY, clNone);
      ASSERT_EQ(h.Pixel(g.BallX + x, sy), want) << "ball pixel " << x << "," << y;
      over_counter += sy >= ScoreY && ball.PictureOpaque(0)[y * BallWidth + x] != 0 &&
                      want != DrawnPixel(ball, 0, x, y, clGreen);
    }
  EXPECT_GT(over_counter, 0) << "the counter hides none of the ball";
  EXPECT_EQ(ReadCounter(h.Canvas(), digits, ScoreX, ScoreY), "_______0");
}

TEST(ScreenPaint, APaintAfterAGameOverShowsTheOverlayAndTheNormalLook) {
  TGameHarness h;
  TForm1& g = h.Game();
  h.StartFromMenu();
  g.OverlayShown = 1;
  g.Image2->Show();  // a highlighted Start button is put back
  g.Image1->Hide();
  g.FormPaint(nullptr);
  EXPECT_EQ(h.Looks(), "1010");
  EXPECT_EQ(h.Canvas().CopyMode(), cmSrcCopy);
  // The playfield as the same paint draws it without the overlay, ANDed with
  // the mask and ORed with the lettering in the strips' rows.
  const TPixelSurface& picture = g.BitmapList2->Bitmap()->Surface();
  const TPixelSurface& mask = g.BitmapList3->Bitmap()->Surface();
  const TPixelSurface shown = g.Surface();
  g.OverlayShown = 0;
  g.FormPaint(nullptr);
  TPixelSurface want = g.Surface();
  EXPECT_GT(Differences(shown, want), 0) << "no overlay shown";
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x)
      want.At(x, y) = (want.At(x, y) & mask.At(x, y)) | picture.At(x, y);
  EXPECT_EQ(Differences(shown, want), 0);
}

}  // namespace
}  // namespace zb
