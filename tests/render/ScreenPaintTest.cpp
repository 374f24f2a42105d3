// The full paint: title mode before the first game, the playfield after, what
// covers what, and the brush left for the frame step's erases.
#include <gtest/gtest.h>

#include "tests/support/GameHarness.h"
#include "tests/support/StandInPictures.h"

namespace zb {
namespace {

TEST(ScreenPaint, TheTitleShowsItsPictureAndTheStartButtonOnly) {
  TGameHarness h;  // created and first painted, Stage 0
  EXPECT_EQ(h.Looks(), "1000");
  EXPECT_EQ(h.Pixel(10, 10), StandInTitleGround);
  EXPECT_EQ(h.Pixel(30, 30), StandInTitleInk);
  EXPECT_EQ(h.Pixel(ScoreX + 90, ScoreY + 10), StandInTitleGround);  // no counters
  EXPECT_EQ(h.Pixel(LivesX + 8, LivesY + 8), StandInTitleGround);    // no spare balls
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
    EXPECT_EQ(h.Pixel(r.Left, r.Top), StandInBlockColour(c)) << "column " << c;
    EXPECT_EQ(h.Pixel(r.Right - 1, r.Bottom - 1), StandInBlockColour(c)) << "column " << c;
    EXPECT_EQ(h.Pixel(r.Right, r.Top), clGreen) << "the gap after column " << c;
    EXPECT_EQ(h.Pixel(r.Left, r.Bottom), clGreen) << "the gap below column " << c;
  }
  EXPECT_EQ(h.Pixel(TForm1::CellRect(1, 1).Left, TForm1::CellRect(1, 1).Top), clGreen);
  EXPECT_EQ(h.Pixel(TForm1::CellRect(2, 7).Left + 5, TForm1::CellRect(2, 7).Top), clGreen);
  EXPECT_EQ(h.Pixel(g.BarX + 60, BarTop), StandInBarColour(0));
  EXPECT_EQ(h.Pixel(200 + 8, 320), StandInBallColour);
  EXPECT_EQ(h.Pixel(200, 320), clGreen);  // the disc's transparent corner
  for (int p = 0; p < 8; ++p) {
    EXPECT_EQ(ReadStandInDigit(h.Canvas(), ScoreX + p * DigitWidth, ScoreY), p == 7 ? 0 : 10);
    EXPECT_EQ(ReadStandInDigit(h.Canvas(), HiScoreX + p * DigitWidth, HiScoreY), p == 7 ? 0 : 10);
  }
  EXPECT_EQ(h.Pixel(LivesX + 8, LivesY + 8), StandInBallColour);
  EXPECT_EQ(h.Pixel(LivesX + 8, LivesY + 16 + 8), StandInBallColour);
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
  // The ball over the bar; a low ball under the opaque score counter.
  g.BallX = g.BarX + 20;
  g.BallY = BarTop + 20;
  g.FormPaint(nullptr);
  EXPECT_EQ(h.Pixel(g.BallX + 8, g.BallY + 8), StandInBallColour);
  g.BallX = ScoreX;
  g.BallY = ScoreY - 5;
  g.FormPaint(nullptr);
  EXPECT_EQ(h.Pixel(ScoreX + 8, ScoreY - 2), StandInBallColour);  // above the counter
  EXPECT_EQ(h.Pixel(ScoreX + 8, ScoreY + 5), clBlack);            // a blank place over it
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
  EXPECT_EQ(h.Pixel(11, 42), StandInLetteringColour);
  EXPECT_EQ(h.Pixel(20, 42), clGreen);
  EXPECT_EQ(h.Canvas().CopyMode(), cmSrcCopy);
}

}  // namespace
}  // namespace zb
