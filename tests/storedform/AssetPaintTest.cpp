// Painting with the real pictures: the title screen as the window first shows
// it, and the playfield after a start, compared with the loaded pictures.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/Repaint.h"
#include "tests/storedform/LoadedProgram.h"

namespace zb {
namespace {

// Pixels of the window at (x, y) that differ from picture `index` of `list`:
// opaque pixels show the picture, transparent ones the window's green.
int PictureMismatches(const TForm1& form, const TImageList& list, int index, int x, int y) {
  int wrong = 0;
  for (int py = 0; py < list.Height(); ++py)
    for (int px = 0; px < list.Width(); ++px) {
      const std::size_t i = static_cast<std::size_t>(py) * list.Width() + px;
      const bool opaque = !list.Masked() || list.PictureOpaque(index)[i] != 0;
      const TColor want = opaque ? list.PictureColour(index)[i] & kColorMask : clGreen;
      wrong += (form.Surface().At(x + px, y + py) & kColorMask) != want;
    }
  return wrong;
}

TEST(AssetPaint, TheTitleScreenShowsTheTitlePictureAroundTheStartButton) {
  TLoadedProgram p;
  TForm1& f = *p.Form;
  ASSERT_TRUE(RepaintExposed(f, Rect(0, 0, 500, 500)));  // the window appears
  const TPixelSurface& title = f.BitmapList1->Bitmap()->Surface();
  const TRect button = f.Image1->BoundsRect();
  int wrong = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x)
      if (!button.Contains(x, y))
        wrong += (f.Surface().At(x, y) & kColorMask) != (title.At(x, y) & kColorMask);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(f.Surface().At(5, 5) & kColorMask, RGB(121, 196, 113));  // the title's ground
  EXPECT_EQ(f.Surface().At(ScoreX + 90, ScoreY + 10) & kColorMask, RGB(121, 196, 113));
}

TEST(AssetPaint, ThePlayfieldShowsBlocksBarBallCountersAndSpareBalls) {
  TLoadedProgram p;
  TForm1& f = *p.Form;
  f.GameStart1->Click();  // stage 1, served: a full repaint
  ASSERT_EQ(f.Stage, 1);
  EXPECT_EQ(f.Surface().At(3, 3) & kColorMask, clGreen);

  int blocks = 0;
  for (int row = 1; row <= GridRows; ++row)
    for (int col = 1; col <= GridColumns; ++col) {
      const int kind = f.Block(row, col);
      const TRect cell = TForm1::CellRect(row, col);
      const int index = kind >= 0 ? kind : 0;
      const int wrong = PictureMismatches(f, *f.BlockImageList, index, cell.Left, cell.Top);
      if (kind >= 0) {
        ++blocks;
        EXPECT_EQ(wrong, 0) << "block of kind " << kind << " at row " << row << ", column " << col;
      } else {
        EXPECT_EQ(f.Surface().At(cell.Left + 32, cell.Top + 15) & kColorMask, clGreen);
      }
    }
  EXPECT_GT(blocks, 0);

  EXPECT_EQ(PictureMismatches(f, *f.BarImageList, f.BarFrame, f.BarX, BarTop), 0);
  EXPECT_EQ(PictureMismatches(f, *f.BallImageList, 0, f.BallX, f.BallY), 0);
  for (int i = 0; i < f.Lives; ++i)
    EXPECT_EQ(PictureMismatches(f, *f.BallImageList, 0, LivesX, LivesY + BallHeight * i), 0)
        << "spare ball " << i;
  // Score and best score 0: seven blank places, then the digit 0.
  for (int place = 0; place < 8; ++place) {
    const int digit = place == 7 ? 0 : 10;
    EXPECT_EQ(PictureMismatches(f, *f.DigitImageList, digit, ScoreX + DigitWidth * place, ScoreY),
              0)
        << "score place " << place;
    EXPECT_EQ(
        PictureMismatches(f, *f.DigitImageList, digit, HiScoreX + DigitWidth * place, HiScoreY), 0)
        << "best score place " << place;
  }
}

}  // namespace
}  // namespace zb
