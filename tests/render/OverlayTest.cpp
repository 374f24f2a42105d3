// The game-over overlay's AND and PAINT passes, and the picture buttons' looks
// under the mouse.
#include <gtest/gtest.h>

#include "replay/GameHarness.h"

namespace zb {
namespace {

TEST(Overlay, LaysTheLetteringOverTheTopRowsAndKeepsEveryOtherPixel) {
  TGameHarness h;
  TForm1& g = h.Game();
  h.StartFromMenu();
  g.Stage = 10;
  g.LoadLayout(10);
  g.FormPaint(nullptr);  // blocks in rows 1 to 3 reach under the lettering
  const TPixelSurface before = g.Surface();
  g.DrawOverlay();
  EXPECT_EQ(h.Canvas().CopyMode(), cmSrcCopy);
  const TPixelSurface& picture = g.BitmapList2->Bitmap()->Surface();
  const TPixelSurface& mask = g.BitmapList3->Bitmap()->Surface();
  ASSERT_EQ(picture.Height(), 140);
  ASSERT_EQ(mask.Height(), 140);
  int lettering = 0, kept_blocks = 0;
  for (int y = 0; y < 500; ++y) {
    for (int x = 0; x < 500; ++x) {
      // The scene ANDed with the mask, then ORed with the picture; below the
      // strips the scene as it was.
      const bool under = y < 140;
      const TColor want =
          under ? (before.At(x, y) & mask.At(x, y)) | picture.At(x, y) : before.At(x, y);
      ASSERT_EQ(g.Surface().At(x, y), want & kColorMask) << "at " << x << "," << y;
      const bool letter = under && (mask.At(x, y) & kColorMask) == clBlack;
      if (letter) ++lettering;
      if (under && !letter && y >= 64 && want != clGreen) ++kept_blocks;
    }
  }
  EXPECT_GT(lettering, 1000);
  EXPECT_GT(kept_blocks, 1000);  // blocks show between the letters
}

enum class TPhase { Title, Play, GameOver };

TEST(Buttons, HighlightInTheirAreasAndOnlyThere) {
  const struct {
    TPhase Phase;
    int X, Y;
    const char* Looks;
  } cases[] = {
      {TPhase::Title, 149, 269, "0100"},    {TPhase::Title, 351, 311, "0100"},
      {TPhase::Title, 250, 270, "0100"},    {TPhase::Title, 148, 290, "1000"},
      {TPhase::Title, 352, 290, "1000"},    {TPhase::Title, 250, 268, "1000"},
      {TPhase::Title, 250, 312, "1000"},  // the Start button's lowest rows
      {TPhase::Title, 250, 350, "1000"},  // Continue stays hidden on the title
      {TPhase::GameOver, 149, 269, "0110"}, {TPhase::GameOver, 250, 315, "1010"},
      {TPhase::GameOver, 149, 329, "1001"}, {TPhase::GameOver, 351, 371, "1001"},
      {TPhase::GameOver, 250, 328, "1010"}, {TPhase::GameOver, 250, 372, "1010"},
      {TPhase::GameOver, 148, 350, "1010"}, {TPhase::GameOver, 352, 350, "1010"},
      {TPhase::GameOver, 10, 10, "1010"},   {TPhase::Play, 250, 290, "0000"},
      {TPhase::Play, 250, 350, "0000"},
  };
  for (const auto& c : cases) {
    TGameHarness h;
    TForm1& g = h.Game();
    if (c.Phase != TPhase::Title) {
      h.StartFromMenu();
      if (c.Phase == TPhase::GameOver) {
        g.OverlayShown = 1;
        g.FormPaint(nullptr);
      } else {
        g.ShowNormalLook();  // whatever they showed, a move during play hides them
      }
    }
    g.MouseMove(0, c.X, c.Y);
    EXPECT_EQ(h.Looks(), c.Looks) << "pointer at " << c.X << "," << c.Y;
  }
}

TEST(Buttons, EachHighlightChangesOnlyItsOwnPair) {
  TGameHarness h;
  TForm1& g = h.Game();
  h.StartFromMenu();
  g.OverlayShown = 1;
  g.FormPaint(nullptr);
  // The pointer jumps from one highlight area straight into the other.
  g.MouseMove(0, 250, 290);
  g.MouseMove(0, 250, 350);
  EXPECT_EQ(h.Looks(), "0101");
  g.MouseMove(0, 250, 450);
  EXPECT_EQ(h.Looks(), "1010");
  // A paint puts the normal look back whatever the pointer's place.
  g.MouseMove(0, 250, 290);
  g.FormPaint(nullptr);
  EXPECT_EQ(h.Looks(), "1010");
}

}  // namespace
}  // namespace zb
