// The frame step: corner-to-cell mapping, walls, strikes and the block pass,
// the bounce off blocks, and stage clears.
#include <gtest/gtest.h>

#include "replay/GameHarness.h"
#include "tests/support/PictureChecks.h"

namespace zb {
namespace {

struct TCornerCase {
  int X, Y;
  bool OnCell;
  int Row, Column;
};

TEST(CornerCell, MapsEdgesAndGapsByTruncatingDivision) {
  const TCornerCase cases[] = {
      {7, 64, true, 1, 1},  // the grid's first pixel
      {0, 64, true, 1, 1},  // left of the grid: quotient 0, negative remainder
      {6, 100, true, 2, 1},    {70, 64, true, 1, 1},  // last pixel of column 1
      {71, 64, true, 1, 1},  // column gap at a block row: the block on the left
      {76, 93, true, 1, 1},    {77, 64, true, 1, 2},
      {50, 94, true, 1, 1},  // row gap within a block column: the block above
      {50, 95, true, 2, 1},    {71, 94, false, 0, 0},  // both gaps at once: no cell
      {146, 125, false, 0, 0}, {71, 34, true, 1, 1},   // y 34..63 is row 1 whatever the x remainder
      {71, 63, true, 1, 1},    {20, 33, true, 0, 1},   // y 0..33: a row above the grid
      {20, 0, true, -1, 1},    {496, 300, true, 8, 7},  // the last column's gap
      {497, 300, true, 8, 8},  // x of 497 or more: a column beyond the grid
      {-2, 64, true, 1, 1},    // a ball a little past the left wall
      {300, 311, true, 8, 5},  // the row gap below row 8
      {300, 312, true, 9, 5},
  };
  for (const TCornerCase& c : cases) {
    int row = 0, column = 0;
    const bool on = TForm1::CornerCell(c.X, c.Y, row, column);
    EXPECT_EQ(on, c.OnCell) << "corner (" << c.X << ", " << c.Y << ")";
    if (on && c.OnCell) {
      EXPECT_EQ(row, c.Row) << "corner (" << c.X << ", " << c.Y << ")";
      EXPECT_EQ(column, c.Column) << "corner (" << c.X << ", " << c.Y << ")";
    }
  }
}

struct TBounceCase {
  int DX, DY;
  std::vector<int> Corners;  // flagged corners
  int NewDX, NewDY;
};

TEST(BounceOffBlocks, FollowsTheRulesOfEachQuadrant) {
  const TBounceCase cases[] = {
      // Moving right and down: leading corner 2, side corners 1 and 3.
      {3, 3, {1, 3}, -3, -3},
      {3, 3, {2, 1}, -3, 3},
      {3, 3, {2, 3}, 3, -3},
      {3, 3, {2}, -3, -3},
      {3, 3, {1, 2, 3}, -3, -3},
      {3, 3, {1}, 3, 3},  // a side corner alone turns nothing
      {3, 3, {0}, 3, 3},
      {3, 3, {}, 3, 3},
      // Moving left and down: leading 3, sides 2 and 0.
      {-5, 3, {3, 2}, -5, -3},
      {-5, 3, {3, 0}, 5, 3},
      {-5, 3, {3}, 5, -3},
      {-5, 3, {0, 2}, 5, -3},
      {-5, 3, {2}, -5, 3},
      // Moving left and up: leading 0, sides 1 and 3.
      {-3, -3, {0, 3}, 3, -3},
      {-3, -3, {0, 1}, -3, 3},
      {-3, -3, {0}, 3, 3},
      {-3, -3, {1, 3}, 3, 3},
      {-3, -3, {3}, -3, -3},
      // Moving right and up: leading 1, sides 2 and 0.
      {5, -3, {1, 0}, 5, 3},
      {5, -3, {1, 2}, -5, -3},
      {5, -3, {1}, -5, 3},
      {5, -3, {0, 2}, -5, 3},
      {5, -3, {0, 1, 2, 3}, -5, 3},
  };
  TGameHarness h;
  for (const TBounceCase& c : cases) {
    TCornerFlags flags{};
    std::string name;
    for (int k : c.Corners) {
      flags[static_cast<std::size_t>(k)] = true;
      name += std::to_string(k);
    }
    h.Game().BallDX = c.DX;
    h.Game().BallDY = c.DY;
    h.Game().BounceOffBlocks(flags);
    EXPECT_EQ(h.Game().BallDX, c.NewDX) << c.DX << "," << c.DY << " corners {" << name << "}";
    EXPECT_EQ(h.Game().BallDY, c.NewDY) << c.DX << "," << c.DY << " corners {" << name << "}";
  }
}

// A game in play with an empty grid but for a block far from the ball, which
// keeps the stage from clearing, and a ball that moves at once.
class FrameStep : public ::testing::Test {
 protected:
  void SetUp() override {
    h.StartFromMenu();
    h.FillGrid(-1);
    g().Block(1, 1) = 0;
    g().ServeWait = 0;
    h.Sounds.Clear();
  }
  TForm1& g() { return h.Game(); }
  // Pixels of the cell at `row`, `column` that do not show block picture `kind`.
  int BlockMismatches(int row, int column, int kind) {
    const TRect cell = TForm1::CellRect(row, column);
    return PictureMismatches(h.Canvas(), *g().BlockImageList, kind, cell.Left, cell.Top);
  }
  void PlaceBall(int x, int y, int dx, int dy) {
    g().BallX = x;
    g().BallY = y;
    g().BallDX = dx;
    g().BallDY = dy;
  }

  TGameHarness h;
};

TEST_F(FrameStep, WallsTurnTheBallStrictlyAtTheTopAndLeftInclusivelyAtTheRight) {
  struct TCase {
    int X, Y, DX, DY, NewDX, NewDY;
  };
  const TCase cases[] = {
      {200, 2, 3, -3, 3, 3},    // would reach y -1
      {200, 3, 3, -3, 3, -3},   // reaches y 0 exactly
      {2, 200, -3, 3, 3, 3},    // would reach x -1
      {3, 200, -3, 3, -3, 3},   // reaches x 0 exactly
      {481, 200, 3, 3, -3, 3},  // right edge would reach 500
      {480, 200, 3, 3, 3, 3},   // right edge reaches 499
      {479, 200, 5, 3, -5, 3},  // right edge would reach 500 at the fast speed
  };
  for (const TCase& c : cases) {
    PlaceBall(c.X, c.Y, c.DX, c.DY);
    g().StepFrame();
    EXPECT_EQ(g().BallDX, c.NewDX) << "ball at " << c.X << "," << c.Y;
    EXPECT_EQ(g().BallDY, c.NewDY) << "ball at " << c.X << "," << c.Y;
    EXPECT_EQ(g().BallX, c.X + c.NewDX);
    EXPECT_EQ(g().BallY, c.Y + c.NewDY);
  }
}

TEST_F(FrameStep, WallAndBlockBounceTogetherCarryTheBallPastTheWall) {
  // Moving left and up at x 1: the wall turns it right, then the block under
  // all four corners turns both components: it ends at x -2, unclamped.
  g().Block(2, 1) = 3;
  PlaceBall(1, 110, -3, -3);
  g().StepFrame();
  EXPECT_EQ(g().BallX, -2);
  EXPECT_EQ(g().BallDX, -3);
  EXPECT_EQ(g().BallDY, 3);
  EXPECT_EQ(g().Score, 40);
  // The next frame's wall test turns it back.
  g().StepFrame();
  EXPECT_EQ(g().BallDX, 3);
  EXPECT_EQ(g().BallX, 1);
}

TEST_F(FrameStep, TwoCornersOnOneBlockScoreItOnceAndEraseIt) {
  g().Block(8, 2) = 4;  // x 77..140, y 281..310
  g().FormPaint(nullptr);
  EXPECT_EQ(BlockMismatches(8, 2, 4), 0);
  ASSERT_TRUE(StandsOut(*g().BlockImageList, 4));
  PlaceBall(100, 300, 3, -3);  // top corners on the block, bottom ones below the grid
  g().StepFrame();
  EXPECT_EQ(g().Score, 50);
  EXPECT_EQ(h.PlayedPlayers(), "1");
  EXPECT_EQ(g().Block(8, 2), -1);
  // Leading corner 1 with side corner 0: the vertical component turns.
  EXPECT_EQ(g().BallDX, 3);
  EXPECT_EQ(g().BallDY, 3);
  // The block's rectangle is filled with the window colour; the ball, drawn
  // after the erase, covers part of it.
  const TRect ball = Bounds(g().BallX, g().BallY, BallWidth, BallHeight);
  EXPECT_EQ(PixelsNot(h.Canvas(), TForm1::CellRect(8, 2), clGreen, ball), 0);
  EXPECT_EQ(PictureMismatches(h.Canvas(), *g().BallImageList, 0, g().BallX, g().BallY), 0);
}

TEST_F(FrameStep, ASideCornerAloneStrikesWithoutTurning) {
  g().Block(8, 3) = 6;        // x 147..210
  PlaceBall(140, 300, 3, 3);  // corner 1 at x 155 on the block, corner 0 in column 2
  g().StepFrame();
  EXPECT_EQ(g().Score, 70);
  EXPECT_EQ(g().Block(8, 3), -1);
  EXPECT_EQ(g().BallDX, 3);
  EXPECT_EQ(g().BallDY, 3);
}

TEST_F(FrameStep, CornersAreTestedWhereTheBallStandsBeforeItMoves) {
  // The ball's top is one pixel below row 8 and rising into it: nothing is
  // struck this frame, the block is struck the next.
  g().Block(8, 4) = 2;  // x 217..280, y 281..310
  PlaceBall(230, 312, 3, -3);
  g().StepFrame();
  EXPECT_EQ(g().Block(8, 4), 2);
  EXPECT_EQ(g().Score, 0);
  g().StepFrame();
  EXPECT_EQ(g().Block(8, 4), -1);
  EXPECT_EQ(g().Score, 30);
}

TEST_F(FrameStep, TheStageClearsTheFrameAfterItsLastBlockIsStruck) {
  g().Stage = 3;
  g().Score = 1000;
  g().Lives = 1;
  g().GameOvers = 3;
  g().Block(1, 1) = -1;
  g().Block(8, 2) = 0;
  PlaceBall(100, 300, 3, -3);
  g().StepFrame();  // strikes the last block: it still counts as present
  EXPECT_EQ(g().Stage, 3);
  EXPECT_EQ(h.PlayedPlayers(), "1");
  h.Sounds.Clear();
  g().StepFrame();
  EXPECT_EQ(g().Stage, 4);
  EXPECT_EQ(g().Blocks, StageLayouts[3]);
  EXPECT_EQ(g().GameOvers, 0);
  EXPECT_EQ(g().Score, 1010);
  EXPECT_EQ(g().Lives, 1);
  // Served and repainted, then the stage-clear sound.
  EXPECT_EQ(g().BallX, ServeX);
  EXPECT_EQ(g().BallY, ServeY);
  EXPECT_EQ(g().ServeWait, ServeDelay);
  EXPECT_EQ(h.PlayedPlayers(), "3");
  EXPECT_EQ(BlockMismatches(1, 7, 8), 0);  // stage 4's block of kind 8 at row 1, column 7
}

TEST_F(FrameStep, ClearingStageTenStartsOverAtStageOne) {
  g().Stage = 10;
  g().Block(1, 1) = -1;
  g().Score = 5000;
  g().StepFrame();
  EXPECT_EQ(g().Stage, 1);
  EXPECT_EQ(g().Blocks, StageLayouts[0]);
  EXPECT_EQ(g().Score, 5000);
}

TEST_F(FrameStep, StageFourLosesItsNinesInTheFirstFrameWithoutPointsOrSound) {
  g().Stage = 4;
  g().LoadLayout(4);
  g().ServeBall();
  h.Sounds.Clear();
  // The paint drew no picture where a cell holds 9.
  ASSERT_EQ(g().Block(2, 7), 9);
  EXPECT_EQ(PixelsNot(h.Canvas(), TForm1::CellRect(2, 7), clGreen), 0);
  ASSERT_EQ(g().Block(1, 7), 8);
  EXPECT_EQ(BlockMismatches(1, 7, 8), 0);

  g().StepFrame();
  EXPECT_EQ(g().Score, 0);
  EXPECT_EQ(h.PlayedPlayers(), "");
  int blocks = 0;
  for (int r = 1; r <= GridRows; ++r) {
    for (int c = 1; c <= GridColumns; ++c) {
      const std::int32_t cell = g().Block(r, c);
      EXPECT_TRUE(cell >= -1 && cell <= 8) << "row " << r << " column " << c;
      if (cell >= 0) ++blocks;
    }
  }
  EXPECT_EQ(blocks, 28);
  EXPECT_EQ(g().Stage, 4);
}

TEST_F(FrameStep, ScoreStopsAtTheLargestValueInsteadOfOverflowing) {
  g().Score = 2147483600;
  g().Block(8, 2) = 8;
  PlaceBall(100, 300, 3, -3);
  g().StepFrame();
  EXPECT_EQ(g().Score, 2147483647);
  EXPECT_EQ(g().HiScore, 2147483647);
}

TEST(StageLayouts, HoldTheBlocksEachStageIsPlayedWith) {
  const int played[StageCount] = {24, 26, 22, 28, 42, 41, 26, 28, 28, 56};
  for (int s = 0; s < StageCount; ++s) {
    int blocks = 0, nines = 0;
    for (const auto& row : StageLayouts[static_cast<std::size_t>(s)]) {
      for (std::int32_t cell : row) {
        EXPECT_TRUE(cell == -1 || (cell >= 0 && cell <= 9)) << "stage " << s + 1;
        if (cell >= 0 && cell <= 8) ++blocks;
        if (cell == 9) ++nines;
      }
    }
    EXPECT_EQ(blocks, played[s]) << "stage " << s + 1;
    EXPECT_EQ(nines, s == 3 ? 7 : 0) << "stage " << s + 1;
  }
}

}  // namespace
}  // namespace zb
