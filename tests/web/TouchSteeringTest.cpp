// Fingers steering the bar: the arrow toward the latest finger until the bar's
// centre is within reach of it, none with no finger down.
#include <gtest/gtest.h>

#include <vector>

#include "platform/web/TouchSteering.h"

namespace zb {
namespace {

constexpr int kSlack = 3;

TEST(TouchSteering, HoldsTheArrowTowardTheFingerUntilTheBarIsUnderIt) {
  struct TCase {
    int finger, centre;
    TArrowKeys arrows;
  };
  const std::vector<TCase> cases = {
      {300, 250, {.Right = true}},
      {300, 296, {.Right = true}},
      {300, 297, {}},
      {300, 300, {}},
      {300, 303, {}},
      {300, 304, {.Left = true}},
      {0, 40, {.Left = true}},  // beyond the bar's reach: held, as a key would be
  };
  for (const TCase& c : cases) {
    TTouchSteering s;
    s.Down(1, c.finger);
    EXPECT_EQ(s.Arrows(c.centre, kSlack), c.arrows) << c.finger << " " << c.centre;
  }
}

TEST(TouchSteering, TheLatestFingerSteersAndLiftingHandsBack) {
  TTouchSteering s;
  EXPECT_EQ(s.Target(), std::nullopt);
  EXPECT_EQ(s.Arrows(250, kSlack), TArrowKeys{});
  s.Down(1, 100);
  s.Down(2, 400);
  EXPECT_EQ(s.Target(), 400);
  s.Move(1, 120);  // the older finger moves: the latest still steers
  EXPECT_EQ(s.Target(), 400);
  s.Move(2, 380);
  EXPECT_EQ(s.Target(), 380);
  s.Up(2);
  EXPECT_EQ(s.Target(), 120);
  s.Down(3, 200);
  s.Up(1);  // an older finger lifted: no change
  EXPECT_EQ(s.Target(), 200);
  s.Up(3);
  s.Up(9);  // not down: nothing
  EXPECT_EQ(s.Target(), std::nullopt);
  s.Move(3, 50);  // lifted: its moves count no more
  EXPECT_EQ(s.Target(), std::nullopt);
}

}  // namespace
}  // namespace zb
