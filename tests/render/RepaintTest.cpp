// The window system's repaint rule: rectangle subtraction, and the paint
// handler kept off visible picture controls and out of hover changes.
#include <gtest/gtest.h>

#include "platform/forms/Repaint.h"
#include "replay/GameHarness.h"

namespace zb {
namespace {

TEST(SubtractRect, LeavesExactlyTheAreaOutsideTheHoleInPiecesThatDoNotOverlap) {
  const TRect area = Rect(2, 3, 12, 10);
  const TRect holes[] = {
      Rect(20, 20, 30, 30),  // apart
      Rect(0, 0, 40, 40),    // covering
      Rect(4, 5, 8, 7),      // inside
      Rect(0, 0, 5, 5),      // over a corner
      Rect(6, 0, 8, 40),     // a band across
      Rect(12, 3, 15, 10),   // touching the right edge only
      Rect(2, 3, 12, 4),     // the top row
      TRect{},               // empty
  };
  for (const TRect& hole : holes) {
    const std::vector<TRect> pieces = SubtractRect(area, hole);
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 15; ++x) {
        int covered = 0;
        for (const TRect& p : pieces) covered += p.Contains(x, y) ? 1 : 0;
        const int want = area.Contains(x, y) && !hole.Contains(x, y) ? 1 : 0;
        ASSERT_EQ(covered, want) << "pixel " << x << "," << y << " hole " << hole.Left << ","
                                 << hole.Top << "," << hole.Right << "," << hole.Bottom;
      }
    }
    for (const TRect& p : pieces) EXPECT_FALSE(p.IsEmpty());
  }
}

TEST(Repaint, KeepsThePaintOffVisibleControlsAndOutsideTheExposedArea) {
  TGameHarness h;
  h.StartFromMenu();
  h.Game().OverlayShown = 1;  // game over: both buttons visible after a paint
  h.Game().FormPaint(nullptr);
  h.Canvas().Brush().SetColor(clRed);
  h.Canvas().FillRect(Rect(0, 0, 500, 500));
  ASSERT_TRUE(h.Repaint(Rect(100, 250, 400, 360)));
  EXPECT_EQ(h.Pixel(120, 300), clGreen);  // exposed, beside the buttons
  EXPECT_EQ(h.Pixel(250, 325), clGreen);  // between the buttons
  EXPECT_EQ(h.Pixel(200, 300), clRed);    // under the Start button
  EXPECT_EQ(h.Pixel(200, 340), clRed);    // under the Continue button
  EXPECT_EQ(h.Pixel(50, 300), clRed);     // outside the exposed area
  EXPECT_EQ(h.Pixel(120, 380), clRed);
  // Nothing of the client area exposed: no paint at all.
  EXPECT_FALSE(h.Repaint(Rect(500, 0, 600, 500)));
}

TEST(Repaint, AHoverSwapNeverRunsThePaintButAnUncoveredAreaDoes) {
  TGameHarness h;  // the title: Start button alone
  TForm1& g = h.Game();
  g.MouseMove(0, 250, 290);
  ASSERT_EQ(h.Looks(), "0100");
  // The host repaints the swapped pair's rectangle: the highlighted control
  // covers it, so the paint (which would put the normal look back) stays out.
  EXPECT_FALSE(h.Repaint(g.Image1->BoundsRect()));
  EXPECT_EQ(h.Looks(), "0100");
  // Another window uncovered more of the title: the paint runs there.
  EXPECT_TRUE(h.Repaint(Rect(100, 250, 400, 330)));
  EXPECT_EQ(h.Looks(), "1000");
  g.MouseMove(0, 250, 291);
  EXPECT_EQ(h.Looks(), "0100");
}

}  // namespace
}  // namespace zb
