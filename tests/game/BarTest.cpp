// The bar: arrow keys and pictures, contact latches and bounces, facing and
// inset swapping, moving with clamps, push and lift, and erasing without trails.
#include <gtest/gtest.h>

#include "replay/GameHarness.h"
#include "tests/support/PictureChecks.h"

namespace zb {
namespace {

// Each test gets its own harness with a game already started from the menu, and drives the bar
// either through whole frames with BarFrames or by setting the game's fields and calling one of
// its methods directly.
class Bar : public ::testing::Test {
 protected:
  void SetUp() override {
    h.StartFromMenu();
    // Drops the sounds that starting the game may have made, so a test sees only its own.
    h.Sounds.Clear();
  }
  TForm1& g() { return h.Game(); }
  // Frames with the ball held still (a long serve wait), so only the bar acts.
  void BarFrames(int n, bool left, bool right, std::string* frames = nullptr) {
    h.Keys.SetArrows(left, right);
    for (int i = 0; i < n; ++i) {
      // Set again before each frame, so the wait cannot run out however many frames a test asks
      // for.
      g().ServeWait = 1000;
      g().StepFrame();
      // One digit per frame: picture 2 adds "2". The text is appended, so a test can collect
      // several runs in one string.
      if (frames) *frames += static_cast<char>('0' + g().BarFrame);
    }
  }

  TGameHarness h;
};

TEST_F(Bar, HoldingOneArrowCyclesItsTwoPicturesEveryFiveFrames) {
  std::string frames;
  BarFrames(22, true, false, &frames);
  // Five frames of picture 2, five of picture 3, and over again. The step counter goes from 10
  // back to 1, so after 22 frames it stands at 2.
  EXPECT_EQ(frames, "2222233333222223333322");
  EXPECT_EQ(g().LeftSteps, 2);
  EXPECT_EQ(g().BarX, 213 - 22 * 6);
  frames.clear();
  BarFrames(12, false, true, &frames);
  EXPECT_EQ(frames, "000001111100");
  EXPECT_EQ(g().LeftSteps, 0);
  // Released: the counters and the picture stay.
  BarFrames(3, false, false, &frames);
  // The string was not cleared after the 12 frames to the right, so position 12 is the first frame
  // after the release.
  EXPECT_EQ(frames.substr(12), "000");
  EXPECT_EQ(g().RightSteps, 2);
}

TEST_F(Bar, BothArrowsHoldTheBarFacingRight) {
  // Starting from a bar that walks left, with its counter at 3, makes the change to the right
  // visible.
  BarFrames(3, true, false);
  const int x = g().BarX;
  std::string frames;
  // The left arrow clears the right counter before the right arrow adds 1,
  // so it stays at 1 and the first right-walking picture shows.
  BarFrames(7, true, true, &frames);
  // The two steps of 6 pixels cancel out within each frame.
  EXPECT_EQ(g().BarX, x);
  EXPECT_EQ(g().LeftSteps, 0);
  EXPECT_EQ(g().RightSteps, 1);
  EXPECT_EQ(frames, "0000000");
  EXPECT_EQ(g().LeftInset, FacingInset);
  EXPECT_EQ(g().RightInset, 0);
}

TEST_F(Bar, StopsAtBothWalls) {
  // From 213 the 35th step would reach 423 and is held at 420; the remaining frames push against
  // the wall.
  BarFrames(40, false, true);
  EXPECT_EQ(g().BarX, 420);
  // From 420 it takes 70 steps of 6 to reach 0, so the last ten test the clamp.
  BarFrames(80, true, false);
  EXPECT_EQ(g().BarX, 0);
}

TEST_F(Bar, TurningKeepsThePreviousShapeForOneFrame) {
  // The program's first frame faces the bar right whatever is held.
  EXPECT_EQ(g().LeftInset, 0);
  BarFrames(1, false, false);
  EXPECT_EQ(g().LeftInset, FacingInset);
  EXPECT_EQ(g().RightInset, 0);
  BarFrames(3, false, true);
  BarFrames(1, true, false);  // the turning frame: still the right-facing shape
  EXPECT_EQ(g().LeftInset, FacingInset);
  EXPECT_EQ(g().RightInset, 0);
  // The picture turns at once; only the insets, which shape the upper contact span, lag a frame
  // behind.
  EXPECT_EQ(g().BarFrame, 2);
  BarFrames(1, true, false);  // from the next frame on, facing left
  EXPECT_EQ(g().LeftInset, 0);
  EXPECT_EQ(g().RightInset, FacingInset);
  BarFrames(10, true, false);  // the counter wraps from 10 to 1: still facing left
  // Two frames to the left came before these ten, so the counter went up to 10 and then through 1
  // to 2.
  EXPECT_EQ(g().LeftSteps, 2);
  EXPECT_EQ(g().LeftInset, 0);
  BarFrames(1, false, true);  // turning back
  EXPECT_EQ(g().LeftInset, 0);
  EXPECT_EQ(g().RightInset, FacingInset);
  BarFrames(1, false, true);
  EXPECT_EQ(g().LeftInset, FacingInset);
  EXPECT_EQ(g().RightInset, 0);
}

TEST_F(Bar, MovingBackAndForthLeavesOnlyTheBarInItsRows) {
  // After every frame the rows 390..444 show exactly the bar picture over the
  // window colour: each erase covers what the previous picture drew.
  const struct {
    int Frames;
    bool Left, Right;
  } moves[] = {{7, false, true},  {9, true, false},  {1, false, true},  {1, true, false},
               {12, false, true}, {3, false, false}, {40, true, false}, {5, false, true}};
  const TImageList& bar = *g().BarImageList;
  for (const auto& m : moves) {
    for (int i = 0; i < m.Frames; ++i) {
      BarFrames(1, m.Left, m.Right);
      for (int y = BarTop; y < BarTop + BarHeight; ++y) {
        for (int x = 0; x < 500; ++x) {
          const int bx = x - g().BarX;
          const TColor want = bx >= 0 && bx < BarWidth
                                  ? DrawnPixel(bar, g().BarFrame, bx, y - BarTop, clGreen)
                                  : clGreen;
          // Stops at the first wrong pixel, since a single trail would otherwise report a great
          // many.
          ASSERT_EQ(h.Pixel(x, y), want) << "at " << x << "," << y << " bar " << g().BarX;
        }
      }
    }
  }
}

TEST_F(Bar, AStandingBarIsNotRedrawn) {
  // Empties the record of changed areas, so whatever is in it afterwards comes from MoveBar alone.
  g().Canvas().Changed().Take();
  g().MoveBar(0);
  EXPECT_TRUE(g().Canvas().Changed().Empty());
}

struct TContactCase {
  const char* What;
  // The latches, then the ball's position and speed, before the call. In the cases below an upper
  // latch of 0 is armed, 1 means the ball passed the line beside the span, and 2 follows a side
  // hit.
  int Upper, Lower, X, Y, DX, DY;
  int NewUpper, NewLower, NewDX, NewDY;
  bool Bounced;
};

TEST_F(Bar, ContactLatchesAndBounces) {
  // The bar at 200 facing left: upper span 200..236, lower span 200..280.
  const TContactCase cases[] = {
      {"upper line, right edge touching the span", 0, 0, 184, 374, 3, 3, 0, 0, -3, -3, true},
      {"upper line, just beside the span", 0, 0, 183, 374, 3, 3, 1, 0, 3, 3, false},
      {"upper line, left edge touching the span's end", 0, 0, 236, 374, -3, 3, 0, 0, -3, -3, true},
      {"upper line, just past the span's end", 0, 0, 237, 374, -3, 3, 1, 0, -3, 3, false},
      {"above the upper line", 0, 0, 210, 373, 3, 3, 0, 0, 3, 3, false},
      {"side hit needs a strict overlap", 1, 0, 184, 380, 3, 3, 1, 0, 3, 3, false},
      {"side hit on the left", 1, 0, 185, 380, 3, 3, 2, 0, -3, 3, false},
      {"side hit on the right", 1, 0, 235, 380, -3, 3, 2, 0, 3, 3, false},
      {"no side hit at the right end", 1, 0, 236, 380, -3, 3, 1, 0, -3, 3, false},
      {"lower line, beside the upper span", 1, 0, 250, 388, 3, 3, 1, 0, 3, -3, true},
      {"above the lower line", 1, 0, 250, 387, 3, 3, 1, 0, 3, 3, false},
      {"lower line, beside the bar", 1, 0, 281, 388, 3, 3, 1, 1, 3, 3, false},
      {"lower line, touching the bar's end", 1, 0, 280, 388, -3, 3, 1, 0, 3, -3, true},
      {"lower side hit is inclusive", 2, 1, 184, 400, 3, 3, 2, 2, -3, 3, false},
      {"lower side hit at the right end", 2, 1, 280, 400, -3, 3, 2, 2, 3, 3, false},
      {"no lower side hit beside the bar", 2, 1, 183, 400, 3, 3, 2, 1, 3, 3, false},
      {"a ball past the lower line is not returned", 1, 2, 250, 400, 3, 3, 1, 2, 3, 3, false},
      {"re-armed above the line while rising", 2, 2, 210, 373, 3, -3, 0, 2, 3, -3, false},
      {"not re-armed on the line", 2, 2, 210, 374, 3, -3, 2, 2, 3, -3, false},
  };
  for (const TContactCase& c : cases) {
    g().BarX = 200;
    g().LeftInset = 0;
    // The inset takes 44 pixels off the right of the upper span, which ends at 236 instead of 280.
    // The ball is 16 wide: at x 184 its right edge is at 200 and touches, at 183 it misses.
    g().RightInset = FacingInset;
    g().UpperContact = c.Upper;
    g().LowerContact = c.Lower;
    g().BallX = c.X;
    g().BallY = c.Y;
    g().BallDX = c.DX;
    g().BallDY = c.DY;
    h.Sounds.Clear();
    // A move of 0 leaves the speed's size alone, so the cases show only changes of direction.
    g().BarContact(0);
    EXPECT_EQ(g().UpperContact, c.NewUpper) << c.What;
    EXPECT_EQ(g().LowerContact, c.NewLower) << c.What;
    EXPECT_EQ(g().BallDX, c.NewDX) << c.What;
    EXPECT_EQ(g().BallDY, c.NewDY) << c.What;
    // Only a bounce off the upper or lower line sounds; a side hit turns the ball silently.
    EXPECT_EQ(h.PlayedPlayers(), c.Bounced ? "2" : "") << c.What;
  }
}

TEST_F(Bar, TheBarsMoveSetsTheBouncingBallsSpeed) {
  const struct {
    int X, DX, Move, NewDX;
  } cases[] = {
      {210, -3, -6, -5},
      {210, -5, -6, -5},
      {210, 3, -6, 3},
      {210, 5, -6, 3},
      {210, 3, 6, 5},
      {210, 5, 6, 5},
      {210, -3, 6, -3},
      {210, -5, 6, -3},
      {210, 5, 0, 5},
      {210, -3, 0, -3},
      // Meeting the bar's far end turns the ball first, then the move re-speeds it.
      {190, 3, 0, -3},
      {190, 3, 6, -3},
      {190, 3, -6, -5},
      {266, -3, 0, 3},
      {266, -3, -6, 3},
      {266, -3, 6, 5},
  };
  // A ball leaving in the direction of the bar's move gets speed 5, one going against it 3, and a
  // standing bar changes nothing. At x 190 with speed 3 and move -6 the ball is first turned to
  // -3, then sped up to -5.
  for (const auto& c : cases) {
    g().BarX = 200;
    g().LeftInset = 0;
    g().RightInset = 0;  // the whole bar as upper span, so every case bounces there
    g().UpperContact = 0;
    g().BallX = c.X;
    g().BallY = 380;
    g().BallDX = c.DX;
    g().BallDY = 3;
    g().BarContact(c.Move);
    EXPECT_EQ(g().BallDX, c.NewDX) << "x " << c.X << " dx " << c.DX << " move " << c.Move;
    EXPECT_EQ(g().BallDY, -3);
  }
}

struct TPushCase {
  const char* What;
  // The bar before the call: its position, the step it is to make, its walking counters, its
  // insets and the upper latch.
  int BarX, Move, LeftSteps, RightSteps, LeftInset, RightInset, Upper;
  int X, Y, DX, DY;
  int NewBarX, NewX, NewY;
};

TEST_F(Bar, PushesAndLiftsTheBall) {
  const TPushCase cases[] = {
      {"push left against the wall", 6, -6, 3, 0, 0, 44, 1, 20, 395, -3, 3, 16, -3, 398},
      {"push left, ball moving right", 6, -6, 3, 0, 0, 44, 1, 20, 395, 3, 3, 16, 3, 398},
      {"push left in the open", 200, -6, 3, 0, 0, 44, 1, 220, 395, -3, 3, 194, 175, 398},
      {"push right against the wall", 414, 6, 0, 3, 44, 0, 1, 470, 395, 3, 3, 404, 487, 398},
      {"push right in the open", 200, 6, 0, 3, 44, 0, 2, 260, 395, 3, 3, 206, 289, 398},
      {"lift a rising ball", 200, 6, 0, 3, 44, 0, 1, 260, 380, 3, -3, 206, 260, 335},
      {"no push while the latch is armed", 200, 6, 0, 3, 44, 0, 0, 260, 395, 3, 3, 206, 260, 395},
      {"no push without overlap", 200, 6, 0, 3, 44, 0, 1, 233, 395, 3, 3, 206, 233, 395},
      {"push on the span's inclusive end", 200, 6, 0, 3, 44, 0, 1, 234, 395, 3, 3, 206, 289, 398},
  };
  // A pushed ball lands 3 pixels clear of the bar: 206 + 80 + 3 = 289 on the right, 194 - 16 - 3 =
  // 175 on the left. At a wall the ball stops at -3 or 487 and the bar is set back to 16 or 404.
  // The overlap is tested at the bar's new place: the span starts at 206 + 44 = 250, which a ball
  // at 234 just touches and one at 233 does not.
  for (const TPushCase& c : cases) {
    g().BarX = c.BarX;
    g().LeftSteps = c.LeftSteps;
    g().RightSteps = c.RightSteps;
    g().LeftInset = c.LeftInset;
    g().RightInset = c.RightInset;
    g().UpperContact = c.Upper;
    g().BallX = c.X;
    g().BallY = c.Y;
    g().BallDX = c.DX;
    g().BallDY = c.DY;
    g().MoveBar(c.Move);
    EXPECT_EQ(g().BarX, c.NewBarX) << c.What;
    EXPECT_EQ(g().BallX, c.NewX) << c.What;
    EXPECT_EQ(g().BallY, c.NewY) << c.What;
  }
}

TEST_F(Bar, ALiftedBallIsErasedAndNotRedrawn) {
  g().BarX = 200;
  g().LeftInset = FacingInset;
  g().RightInset = 0;
  g().UpperContact = 1;
  g().BallX = 260;
  g().BallY = 370;
  g().BallDY = -3;
  // The ball was placed by setting fields, so it has to be drawn by hand for the erase to have
  // something to remove.
  g().BallImageList->Draw(g().Canvas(), 260, 370, 0);
  ASSERT_EQ(PictureMismatches(h.Canvas(), *g().BallImageList, 0, 260, 370), 0);
  // Together with the check above this proves that a visible ball was there; otherwise the test
  // for an empty area could pass without any erase.
  ASSERT_TRUE(StandsOut(*g().BallImageList, 0));
  g().MoveBar(6);
  EXPECT_EQ(g().BallY, 335);
  // The ball covered rows 370 to 385, above the bar's first row at 390, so the bar's own drawing
  // cannot disturb this check.
  EXPECT_EQ(PixelsNot(h.Canvas(), Bounds(260, 370, BallWidth, BallHeight), clGreen), 0);
  // The lift changes only the position; MoveBar does not draw the ball at its new place.
  EXPECT_EQ(PixelsNot(h.Canvas(), Bounds(260, 335, BallWidth, BallHeight), clGreen), 0);
}

}  // namespace
}  // namespace zb
