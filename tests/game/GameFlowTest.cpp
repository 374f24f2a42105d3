// Starting and continuing: the menu command, the Start and Continue click
// areas, and what GameOvers grants.
#include <gtest/gtest.h>

#include "replay/GameHarness.h"

namespace zb {
namespace {

// Plays a game on `stage` to its end: the last ball falls at once.
void LoseGame(TGameHarness& h, int stage) {
  TForm1& g = h.Game();
  // A game already in play is kept as it stands, so a caller can set Score or hold keys first and
  // then lose that very game.
  if (!h.IdleInstalled()) h.StartFromMenu();
  // Only the number changes, so the grid still holds the stage the game was started on. A later
  // Continue must therefore load the layout itself.
  g.Stage = stage;
  // A fresh serve holds the ball for 40 frames. With 0 the ball moves in the one frame run below,
  // from 447 to 450, which counts as lost, and with no spare ball that ends the game.
  g.ServeWait = 0;
  g.Lives = 0;
  g.BallX = 20;
  g.BallY = 447;
  g.BallDY = 3;
  h.RunFrames(1);
  ASSERT_FALSE(h.IdleInstalled());
}

TEST(GameFlow, TheTitleStartsOnlyFromTheStartArea) {
  TGameHarness h;
  TForm1& g = h.Game();
  // The first two points lie one pixel outside the Start area, to the left and above. The second
  // and third would continue after a game over, but do nothing on the title.
  for (TPoint p : {TPoint{148, 290}, TPoint{200, 268}, TPoint{200, 340}, TPoint{10, 10}}) {
    g.MouseDown(mbLeft, ssLeft, p.X, p.Y);
    EXPECT_EQ(g.Stage, 0) << p.X << "," << p.Y;
    EXPECT_FALSE(h.IdleInstalled());
  }
  g.MouseDown(mbRight, ssRight, 149, 269);  // any button
  EXPECT_EQ(g.Stage, 1);
  EXPECT_EQ(g.Score, 0);
  EXPECT_EQ(g.Lives, 2);
  EXPECT_EQ(g.Blocks, StageLayouts[0]);
  EXPECT_TRUE(h.IdleInstalled());
  EXPECT_FALSE(g.GameStart1->Enabled());
  EXPECT_EQ(h.Looks(), "0000");
}

enum class TOutcome { Nothing, Start, Continue };

TEST(GameFlow, AfterAGameOverTheClickAreasStartOrContinue) {
  // The Start area spans 149 to 351 by 269 to 311, edges included, and lies inside the Continue
  // area, 149 to 351 by 229 to 371. Start wins where they overlap, so 268 and 312 at x 250 already
  // continue.
  const struct {
    int X, Y;
    TOutcome Outcome;
  } cases[] = {
      {149, 269, TOutcome::Start},    {351, 311, TOutcome::Start},
      {250, 290, TOutcome::Start},    {148, 290, TOutcome::Nothing},
      {352, 290, TOutcome::Nothing},  {149, 229, TOutcome::Continue},
      {351, 371, TOutcome::Continue}, {250, 268, TOutcome::Continue},
      {250, 312, TOutcome::Continue}, {250, 350, TOutcome::Continue},
      {250, 228, TOutcome::Nothing},  {250, 372, TOutcome::Nothing},
  };
  for (const auto& c : cases) {
    TGameHarness h;
    TForm1& g = h.Game();
    LoseGame(h, 3);
    g.Score = 500;
    g.DrawScores();  // the best score follows
    // Marks one cell as empty, so that a click that does nothing can be seen to leave the grid
    // alone.
    g.Block(1, 1) = -1;
    g.MouseDown(mbLeft, ssLeft, c.X, c.Y);
    const std::string where = std::to_string(c.X) + "," + std::to_string(c.Y);
    switch (c.Outcome) {
      case TOutcome::Start:
        EXPECT_EQ(g.Stage, 1) << where;
        EXPECT_EQ(g.GameOvers, 0) << where;
        EXPECT_EQ(g.Lives, 2) << where;
        EXPECT_EQ(g.Blocks, StageLayouts[0]) << where;
        break;
      case TOutcome::Continue:
        EXPECT_EQ(g.Stage, 3) << where;
        EXPECT_EQ(g.GameOvers, 1) << where;
        EXPECT_EQ(g.Lives, 0) << where;
        EXPECT_EQ(g.Blocks, StageLayouts[2]) << where;  // rebuilt whole
        break;
      case TOutcome::Nothing:
        EXPECT_FALSE(h.IdleInstalled()) << where;
        EXPECT_EQ(g.Score, 500) << where;
        EXPECT_EQ(g.Block(1, 1), -1) << where;
        // Goes on to the next case, past the checks below the switch, which hold only when a new
        // game began.
        continue;
    }
    EXPECT_EQ(g.Score, 0) << where;
    EXPECT_EQ(g.HiScore, 500) << where;
    EXPECT_TRUE(h.IdleInstalled()) << where;
    EXPECT_FALSE(g.GameStart1->Enabled()) << where;
    EXPECT_EQ(g.OverlayShown, 0) << where;
  }
}

TEST(GameFlow, ContinueGrantsSpareBallsOnlyFromTheFifthGameOver) {
  const struct { int GameOvers, Lives; } cases[] = {{1, 0}, {4, 0}, {5, 2}, {9, 2}};
  for (const auto& c : cases) {
    TGameHarness h;
    LoseGame(h, 6);
    // Set after the loss, which counts a game over itself. Continue reads the number as it stands:
    // 4 still grants nothing and 5 grants two balls.
    h.Game().GameOvers = c.GameOvers;
    h.Game().MouseDown(mbLeft, ssLeft, 250, 350);
    EXPECT_EQ(h.Game().Lives, c.Lives) << "after " << c.GameOvers << " game overs";
    EXPECT_EQ(h.Game().Stage, 6);
  }
}

TEST(GameFlow, TheMenuStartKeepsGameOversSoContinueStaysActiveDuringPlay) {
  TGameHarness h;
  TForm1& g = h.Game();
  LoseGame(h, 5);
  h.StartFromMenu();
  EXPECT_EQ(g.Stage, 1);
  EXPECT_EQ(g.GameOvers, 1);
  // During play the Start area does nothing of its own...
  g.Stage = 2;
  g.Score = 70;
  g.MouseDown(mbLeft, ssLeft, 250, 290);
  // ...but it lies in the Continue area, which restarts the current stage.
  EXPECT_EQ(g.Stage, 2);
  EXPECT_EQ(g.Score, 0);
  // The menu start had given two spare balls. Continue sets them by the count of game overs, here
  // 1, so none remain.
  EXPECT_EQ(g.Lives, 0);
  EXPECT_EQ(g.Blocks, StageLayouts[1]);
}

TEST(GameFlow, DuringPlayTheMenuAndTheStartAreaDoNothing) {
  TGameHarness h;
  TForm1& g = h.Game();
  h.StartFromMenu();
  g.Stage = 7;
  g.Score = 300;
  h.StartFromMenu();  // F9 or the menu while the item is disabled
  // No game has been lost yet, so the Continue area around this point is inactive too, unlike in
  // the test above.
  g.MouseDown(mbLeft, ssLeft, 250, 290);
  EXPECT_EQ(g.Stage, 7);
  EXPECT_EQ(g.Score, 300);
}

TEST(GameFlow, ProgramWideValuesSurviveANewGame) {
  TGameHarness h;
  TForm1& g = h.Game();
  h.StartFromMenu();
  h.Keys.SetArrows(true, false);
  h.RunFrames(7);
  g.Score = 900;
  LoseGame(h, 1);
  // Taken after the losing frame, which still moves these values with the left key held.
  const std::int32_t frame = g.BarFrame, left = g.LeftSteps, inset = g.LeftInset;
  h.Keys.SetArrows(false, false);
  g.MouseDown(mbLeft, ssLeft, 250, 290);
  EXPECT_EQ(g.HiScore, 900);
  EXPECT_EQ(g.BarFrame, frame);
  EXPECT_EQ(g.LeftSteps, left);
  EXPECT_EQ(g.LeftInset, inset);
  EXPECT_EQ(g.BarFrame, 3);
}

}  // namespace
}  // namespace zb
