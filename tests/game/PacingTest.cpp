// Frame pacing by the tick counter, the serve, lost balls and the game-over moment.
#include <gtest/gtest.h>

#include <algorithm>

#include "replay/GameHarness.h"
#include "tests/support/PictureChecks.h"

namespace zb {
namespace {

TEST(Pacing, RunsAFrameOnlyAfterTwelveMillisecondsEvenAcrossTheTickWrap) {
  TGameHarness h(0xFFFFFFF0u);
  h.StartFromMenu();
  TForm1& g = h.Game();
  const struct {
    std::uint32_t Advance;
    int ServeWait;  // counts the frames run
  } steps[] = {
      {0, 39},   // the first idle call: far from the last frame at tick 0
      {11, 39},  // 11 ms later: no frame
      {1, 38},   // 12 ms after the last frame
      {15, 37},  // past 2 to the 32nd: the unsigned difference is 15
      {11, 37}, {0, 37}, {1, 36},
  };
  for (const auto& s : steps) {
    h.Clock.Advance(s.Advance);
    EXPECT_FALSE(h.Application.DoIdle()) << "the handler keeps the idle loop calling";
    EXPECT_EQ(g.ServeWait, s.ServeWait) << "at tick " << h.Clock.Now();
  }
  EXPECT_EQ(g.LastTick, 0xFFFFFFF0u + 12 + 15 + 11 + 1);
}

TEST(Serve, CentresTheBarOnTheOuterWidthWithTruncatingDivision) {
  const struct {
    int OuterWidth, BarX;
  } cases[] = {{506, 213}, {507, 213}, {500, 210}, {79, 0}, {77, -1}, {0, -40}};
  for (const auto& c : cases) {
    TGameHarness h(1000, c.OuterWidth);
    h.StartFromMenu();
    EXPECT_EQ(h.Game().BarX, c.BarX) << "outer width " << c.OuterWidth;
  }
}

TEST(Serve, PlacesAndPaintsBallAndBarThenWaitsFortyFrames) {
  TGameHarness h;
  TForm1& g = h.Game();
  g.UpperContact = 2;
  g.LowerContact = 1;
  h.StartFromMenu();
  EXPECT_EQ(g.BallX, 200);
  EXPECT_EQ(g.BallY, 320);
  EXPECT_EQ(g.BallDX, 3);
  EXPECT_EQ(g.BallDY, 3);
  EXPECT_EQ(g.ServeWait, 40);
  EXPECT_EQ(g.UpperContact, 0);
  EXPECT_EQ(g.LowerContact, 0);
  EXPECT_EQ(g.OverlayShown, 0);
  EXPECT_EQ(PictureMismatches(h.Canvas(), *g.BallImageList, 0, 200, 320), 0);
  EXPECT_EQ(PictureMismatches(h.Canvas(), *g.BarImageList, 0, 213, BarTop), 0);
  h.RunFrames(40);
  EXPECT_EQ(g.BallX, 200);
  EXPECT_EQ(g.BallY, 320);
  h.RunFrames(1);
  EXPECT_EQ(g.BallX, 203);
  EXPECT_EQ(g.BallY, 323);
  // Erased where it stood, drawn where it is.
  const TRect now = Bounds(203, 323, BallWidth, BallHeight);
  EXPECT_EQ(PixelsNot(h.Canvas(), Bounds(200, 320, BallWidth, BallHeight), clGreen, now), 0);
  EXPECT_EQ(PictureMismatches(h.Canvas(), *g.BallImageList, 0, 203, 323), 0);
}

// A game in play with the ball falling at x 20, far from the bar.
class LostBall : public ::testing::Test {
 protected:
  void SetUp() override {
    h.StartFromMenu();
    g().ServeWait = 0;
  }
  TForm1& g() { return h.Game(); }
  void Fall(int y) {
    g().BallX = 20;
    g().BallY = y;
    g().BallDX = 3;
    g().BallDY = 3;
  }
  TGameHarness h;
};

TEST_F(LostBall, IsLostWhenItsTopReachesTheLostLineAndServedWhileSparesRemain) {
  g().Lives = 1;
  Fall(446);
  h.RunFrames(1);
  EXPECT_EQ(g().BallY, 449);
  EXPECT_EQ(g().Lives, 1);
  h.RunFrames(1);
  EXPECT_EQ(g().Lives, 0);
  EXPECT_EQ(g().BallY, ServeY);
  EXPECT_EQ(g().ServeWait, ServeDelay);
  EXPECT_TRUE(h.IdleInstalled());
  // The serve's paint shows no spare ball any more.
  EXPECT_EQ(PixelsNot(h.Canvas(), Bounds(LivesX, LivesY, BallWidth, 2 * BallHeight), clGreen), 0);
}

TEST_F(LostBall, LosingTheLastBallEndsTheGameUnderTheOverlay) {
  g().Stage = 2;
  g().LoadLayout(2);
  g().FormPaint(nullptr);
  g().Score = 120;
  g().Lives = 0;
  g().GameOvers = 2;
  const TBlockGrid blocks = g().Blocks;
  Fall(447);
  h.RunFrames(1);
  EXPECT_FALSE(h.IdleInstalled());
  EXPECT_TRUE(g().GameStart1->Enabled());
  EXPECT_EQ(g().GameOvers, 3);
  EXPECT_EQ(g().OverlayShown, 1);
  EXPECT_EQ(h.Looks(), "1010");
  EXPECT_EQ(g().Stage, 2);
  EXPECT_EQ(g().Score, 120);
  EXPECT_EQ(g().HiScore, 120);
  EXPECT_EQ(g().Blocks, blocks);
  // Nothing is repainted: the ball stays drawn below the lost line, the
  // lettering lies over the top rows, and the blocks show between the letters.
  EXPECT_EQ(g().BallY, 450);
  EXPECT_EQ(PictureMismatches(h.Canvas(), *g().BallImageList, 0, g().BallX, 450), 0);
  const TPixelSurface& lettering = g().BitmapList2->Bitmap()->Surface();
  const TPixelSurface& mask = g().BitmapList3->Bitmap()->Surface();
  int letter_pixels = 0, block_pixels = 0;
  for (int row = 1; row <= GridRows; ++row) {
    for (int column = 1; column <= GridColumns; ++column) {
      const TRect cell = TForm1::CellRect(row, column);
      if (g().Block(row, column) < 0 || cell.Top >= mask.Height()) continue;
      const int kind = g().Block(row, column);
      for (int y = cell.Top; y < std::min(cell.Bottom, mask.Height()); ++y) {
        for (int x = cell.Left; x < cell.Right; ++x) {
          // The block ANDed with the mask, then ORed with the lettering.
          const TColor block =
              DrawnPixel(*g().BlockImageList, kind, x - cell.Left, y - cell.Top, clGreen);
          const TColor want = ((block & mask.At(x, y)) | lettering.At(x, y)) & kColorMask;
          ASSERT_EQ(h.Pixel(x, y), want) << "at " << x << "," << y;
          const bool letter = (mask.At(x, y) & kColorMask) == clBlack;
          ++(letter ? letter_pixels : block_pixels);
        }
      }
    }
  }
  EXPECT_GT(letter_pixels, 0);
  EXPECT_GT(block_pixels, 0);
  // No more frames run.
  const int x = g().BallX;
  h.RunFrames(5);
  EXPECT_EQ(g().BallX, x);
}

}  // namespace
}  // namespace zb
