// The counters: blanks for leading zeros, the last eight digits of longer
// numbers, redrawing without an erase, the best score, the spare balls.
#include <gtest/gtest.h>

#include "replay/GameHarness.h"
#include "tests/support/PictureChecks.h"

namespace zb {
namespace {

// The eight places of the counter at (x, y) on the harness's window.
std::string Counter(const TGameHarness& h, int x, int y) {
  return ReadCounter(h.Form->Canvas(), *h.Form->DigitImageList, x, y);
}

TEST(Counters, ShowTheNumberRightAlignedWithBlanksForLeadingZeros) {
  const struct {
    std::int32_t Value;
    const char* Shown;
  } cases[] =
      {
          {0, "_______0"},          {7, "_______7"},    {10, "______10"},
          {105, "_____105"},        {1000, "____1000"}, {12345678, "12345678"},
          {123456789, "23456789"},  // the last eight digits
          {100000000, "00000000"},  // zeros of a longer number are digits, not blanks
          {2147483647, "47483647"},
      };
  TGameHarness h;
  h.StartFromMenu();
  for (const auto& c : cases) {
    // Each number over the one before, with no erase in between.
    h.Game().DrawNumber(c.Value, TPoint{100, 340});
    EXPECT_EQ(Counter(h, 100, 340), c.Shown) << c.Value;
  }
  EXPECT_EQ(h.Pixel(99, 345), clGreen);
  EXPECT_EQ(h.Pixel(196, 345), clGreen);
}

TEST(Counters, TheBestScoreFollowsInTheSameCall) {
  TGameHarness h;
  TForm1& g = h.Game();
  h.StartFromMenu();
  g.HiScore = 500;
  g.Score = 500;
  g.DrawScores();
  EXPECT_EQ(g.HiScore, 500);
  g.Score = 510;
  g.DrawScores();
  EXPECT_EQ(g.HiScore, 510);
  EXPECT_EQ(Counter(h, ScoreX, ScoreY), "_____510");
  EXPECT_EQ(Counter(h, HiScoreX, HiScoreY), "_____510");
  g.Score = 0;  // a new game: the score's old digits give way to blanks
  g.DrawScores();
  EXPECT_EQ(Counter(h, ScoreX, ScoreY), "_______0");
  EXPECT_EQ(Counter(h, HiScoreX, HiScoreY), "_____510");
}

TEST(Counters, TheSpareBallColumnShowsOneBallPerSpare) {
  TGameHarness h;
  TForm1& g = h.Game();
  h.StartFromMenu();
  for (int lives : {2, 1, 0}) {
    g.Lives = lives;
    g.FormPaint(nullptr);
    for (int i = 0; i < 2; ++i) {
      const int y = LivesY + i * BallHeight;
      const int wrong =
          i < lives ? PictureMismatches(h.Canvas(), *g.BallImageList, 0, LivesX, y)
                    : PixelsNot(h.Canvas(), Bounds(LivesX, y, BallWidth, BallHeight), clGreen);
      EXPECT_EQ(wrong, 0) << lives << " spare balls, place " << i;
    }
  }
}

}  // namespace
}  // namespace zb
