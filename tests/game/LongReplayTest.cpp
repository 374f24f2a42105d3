// A long scripted game: pseudo-random keys from a fixed seed, spells of
// chasing the ball, restarts after every game over, and the state's ranges
// checked after every frame.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "replay/GameHarness.h"

namespace zb {
namespace {

bool OneOf(std::int32_t v, std::initializer_list<std::int32_t> set) {
  for (std::int32_t s : set)
    if (v == s) return true;
  return false;
}

// What must hold after every frame; `stage_before` is the stage the frame began on.
// Returns what is out of range, empty when all is well.
std::string OutOfRange(const TForm1& g, std::int32_t stage_before) {
  std::string why;
  auto bad = [&why](const char* name, std::int32_t value) {
    why += std::string(" ") + name + " " + std::to_string(value);
  };
  if (!OneOf(g.BallDY, {-3, 3})) bad("BallDY", g.BallDY);
  if (!OneOf(g.BallDX, {-5, -3, 3, 5})) bad("BallDX", g.BallDX);
  if (g.Stage < 1 || g.Stage > 10) bad("Stage", g.Stage);
  if (g.Lives < 0 || g.Lives > 2) bad("Lives", g.Lives);
  if (g.BarX < 0 || g.BarX > 420) bad("BarX", g.BarX);
  if (g.UpperContact < 0 || g.UpperContact > 2) bad("UpperContact", g.UpperContact);
  if (g.LowerContact < 0 || g.LowerContact > 2) bad("LowerContact", g.LowerContact);
  if (g.BarFrame < 0 || g.BarFrame > 3) bad("BarFrame", g.BarFrame);
  if (g.LeftSteps < 0 || g.LeftSteps > 10) bad("LeftSteps", g.LeftSteps);
  if (g.RightSteps < 0 || g.RightSteps > 10) bad("RightSteps", g.RightSteps);
  if (g.Score < 0 || g.HiScore < g.Score) bad("Score", g.Score);
  if (g.Stage != stage_before) {
    // A stage was cleared: the next layout is loaded whole, 9s included.
    if (g.Stage >= 1 && g.Stage <= 10 &&
        g.Blocks != StageLayouts[static_cast<std::size_t>(g.Stage - 1)])
      bad("grid not the layout of stage", g.Stage);
  } else {
    for (const auto& row : g.Blocks)
      for (std::int32_t cell : row)
        if (cell < -1 || cell > 8) bad("cell", cell);
  }
  return why;
}

// A game of 300,000 frames, about an hour of play; the sanitizer build, with
// light optimisation, replays all of it too.
constexpr int kFrames = 300000;

TEST(LongReplay, EveryFrameKeepsTheStateInRange) {
  TGameHarness h;
  TForm1& g = h.Game();
  std::mt19937 rng(20240611u);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  h.StartFromMenu();
  int games = 1, clears = 0, spell = 0, restarts = 0;
  bool chase = false;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (--spell <= 0) {
      chase = pick(0, 2) == 0;
      spell = chase ? pick(100, 2000) : pick(1, 60);
      if (!chase) {
        const int keys = pick(0, 3);
        h.Keys.SetArrows(keys & 1, keys & 2);
      }
    }
    if (chase) {
      // Steer the bar's middle under the ball, with some slack.
      const int gap = (g.BallX + 8) - (g.BarX + 40);
      h.Keys.SetArrows(gap<-10, gap> 10);
    }
    const std::int32_t stage = g.Stage;
    h.Idle(12);
    ASSERT_EQ(OutOfRange(g, stage), "") << "frame " << frame;
    if (g.Stage != stage) ++clears;
    if (frame % 997 == 0) {
      // Now and then the window is uncovered and the pointer crosses it.
      h.RepaintAll();
      g.MouseMove(0, pick(0, 499), pick(0, 499));
      h.Sounds.Clear();
    }
    if (!h.IdleInstalled()) {
      ASSERT_EQ(g.OverlayShown, 1);
      ASSERT_TRUE(g.GameStart1->Enabled());
      // Start again: from the menu, the Start picture or the Continue picture.
      switch (restarts++ % 3) {
        case 0:
          h.StartFromMenu();
          break;
        case 1:
          g.MouseDown(mbLeft, ssLeft, 250, 290);
          break;
        default:
          g.MouseDown(mbLeft, ssLeft, 250, 350);
          break;
      }
      ASSERT_TRUE(h.IdleInstalled());
      ++games;
    }
  }
  // The script restarted in each of the three ways and cleared stages on the way.
  EXPECT_GE(games, 4);
  EXPECT_GT(clears, 0);
  RecordProperty("games", games);
  RecordProperty("stage_clears", clears);
}

}  // namespace
}  // namespace zb
