// The pictures as the stored form loads them, checked against the rules the
// drawing code relies on: list sizes and masks, the ball's disc, the bar's
// head span, the digits' cells, the overlay's mask, the title, the buttons and
// the icon.
#include <gtest/gtest.h>

#include "platform/graphics/JpegImage.h"
#include "tests/storedform/LoadedProgram.h"

namespace zb {
namespace {

// Loads the program's stored form once for the whole suite and checks its pictures, masks, buttons
// and icon against fixed sizes, colours and places. Each test reaches the one shared form through
// Form(), which is usable only between the suite's set-up and tear-down. The tests only read from
// it, so they can run in any order; one that painted or changed a control would alter what later
// tests see.
class LoadedPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { program_ = new TLoadedProgram; }
  static void TearDownTestSuite() {
    delete program_;
    program_ = nullptr;
  }
  static TForm1& Form() { return *program_->Form; }

 private:
  static TLoadedProgram* program_;
};
TLoadedProgram* LoadedPictures::program_ = nullptr;

// The opacity entries run row by row, so in a list 16 wide the pixel (8, 1) is entry 24. Nothing
// here checks the range: the caller keeps index, x and y within the list.
bool Opaque(const TImageList& list, int index, int x, int y) {
  return list.PictureOpaque(index)[y * list.Width() + x] != 0;
}
// Masking with kColorMask keeps bits outside the colour from upsetting comparisons with constants
// such as clWhite.
TColor Colour(const TImageList& list, int index, int x, int y) {
  return list.PictureColour(index)[y * list.Width() + x] & kColorMask;
}

TEST_F(LoadedPictures, EachListHasItsPictureCountSizeAndMask) {
  struct TCase {
    TImageList* List;
    int Count, Width, Height;
    bool Masked;
  };
  const TCase cases[] = {
      {Form().BlockImageList, 9, 64, 30, true},
      {Form().BallImageList, 1, 16, 16, true},
      {Form().BarImageList, 4, 80, 55, true},
      {Form().DigitImageList, 11, 12, 20, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.List->Name());
    EXPECT_EQ(c.List->Count(), c.Count);
    EXPECT_EQ(c.List->Width(), c.Width);
    EXPECT_EQ(c.List->Height(), c.Height);
    EXPECT_EQ(c.List->Masked(), c.Masked);
  }
}

TEST_F(LoadedPictures, EveryBlockPixelIsOpaque) {
  const TImageList& blocks = *Form().BlockImageList;
  for (int k = 0; k < blocks.Count(); ++k)
    for (int y = 0; y < blocks.Height(); ++y)
      for (int x = 0; x < blocks.Width(); ++x)
        ASSERT_TRUE(Opaque(blocks, k, x, y)) << "block " << k << " at " << x << ", " << y;
}

TEST_F(LoadedPictures, TheBallIsACentredDiscWithTransparentCorners) {
  // Opaque pixels in each row, top to bottom. Each width is even, so the margins on both sides are
  // equal: row 0 has 6, which gives left = 5 and opaque columns 5 to 10.
  const int widths[16] = {6, 10, 12, 14, 14, 16, 16, 16, 16, 16, 16, 14, 14, 12, 10, 6};
  const TImageList& ball = *Form().BallImageList;
  for (int y = 0; y < 16; ++y) {
    const int left = (16 - widths[y]) / 2;
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(Opaque(ball, 0, x, y), x >= left && x < left + widths[y]) << x << ", " << y;
  }
  EXPECT_EQ(Colour(ball, 0, 8, 1), clWhite);  // the disc's top, above the monogram
}

// Moving the bar erases rows 0 to 13 only across the 36 columns it faces.
TEST_F(LoadedPictures, BarHeadsStayWithinTheFacingSpanAboveRow14) {
  const TImageList& bar = *Form().BarImageList;
  for (int k = 0; k < 4; ++k) {
    // Pictures 0 and 1 have their head in columns 44 to 79, pictures 2 and 3 in columns 0 to 35.
    // An opaque pixel elsewhere in these rows would be left behind when the bar moves.
    const int span_left = k < 2 ? 44 : 0;
    int head_pixels = 0;
    for (int y = 0; y <= 13; ++y)
      for (int x = 0; x < 80; ++x) {
        if (!Opaque(bar, k, x, y)) continue;
        ++head_pixels;
        EXPECT_TRUE(x >= span_left && x < span_left + 36)
            << "picture " << k << " has an opaque pixel at " << x << ", " << y;
      }
    // Without this count, a picture with nothing in its upper rows would pass the span check.
    EXPECT_GT(head_pixels, 0) << "picture " << k << " has no head";
  }
}

// Digits are drawn opaque over each other with no erase: each cell covers
// itself, blank places match the digits' ground, and neighbours stay apart.
TEST_F(LoadedPictures, DigitCellsShareOneGroundAtTheirEdgesAndPicture10IsBlank) {
  const TImageList& digits = *Form().DigitImageList;
  const TColor ground = Colour(digits, 10, 0, 0);
  EXPECT_EQ(ground, clBlack);
  for (int k = 0; k < 11; ++k) {
    int ink = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 12; ++x) {
        // Column 11 keeps a digit apart from the one drawn to its right; column 0 is not tested,
        // so ink may begin there. For picture 10 every pixel counts as edge, which checks the
        // whole cell as blank.
        const bool edge = y == 0 || y == 19 || x == 11 || k == 10;
        if (edge) {
          EXPECT_EQ(Colour(digits, k, x, y), ground) << k << " at " << x << ", " << y;
        }
        ink += Colour(digits, k, x, y) != ground;
      }
    if (k < 10) {
      EXPECT_GT(ink, 0) << "digit " << k << " is blank";
    }
  }
}

// The overlay is ANDed with the mask, then ORed with the picture.
TEST_F(LoadedPictures, TheOverlayMaskIsBlackExactlyWhereTheLetteringIsNot) {
  const TBitmap& picture = *Form().BitmapList2->Bitmap();
  const TBitmap& mask = *Form().BitmapList3->Bitmap();
  // The sizes are asserted first because the loop below reads both bitmaps at the same
  // coordinates.
  ASSERT_EQ(picture.Width(), 500);
  ASSERT_EQ(picture.Height(), 140);
  ASSERT_EQ(mask.Width(), 500);
  ASSERT_EQ(mask.Height(), 140);
  int letters = 0;
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 500; ++x) {
      const bool ink = (picture.Surface().At(x, y) & kColorMask) != clBlack;
      letters += ink;
      // Black under the lettering clears the scene there, so the OR leaves the picture's own
      // colour. White elsewhere keeps the scene, and the picture's black adds nothing to it.
      ASSERT_EQ(mask.Surface().At(x, y) & kColorMask, ink ? clBlack : clWhite) << x << ", " << y;
    }
  EXPECT_GT(letters, 0);
}

TEST_F(LoadedPictures, TheStripsAreSingleOpaqueFramesAsWideAsTheWindow) {
  struct TCase {
    TBitmapList* Strip;
    int Height;
  };
  for (const TCase& c : {TCase{Form().BitmapList1, 500}, TCase{Form().BitmapList2, 140},
                         TCase{Form().BitmapList3, 140}}) {
    SCOPED_TRACE(c.Strip->Name());
    EXPECT_EQ(c.Strip->NumImages(), 1);
    EXPECT_EQ(c.Strip->Width(), 500);
    EXPECT_EQ(c.Strip->Bitmap()->Width(), 500);
    EXPECT_EQ(c.Strip->Height(), c.Height);
    EXPECT_FALSE(c.Strip->Transparent());  // copied opaquely: the title covers everything
  }
}

TEST_F(LoadedPictures, TheButtonsAreProgressiveColourJpegsAtTheirPlaces) {
  struct TCase {
    TImage* Image;
    int Top;
    bool Visible;
  };
  // Each normal and highlighted pair shares one rectangle, so swapping them on hover moves
  // nothing. The visibility is that of the form as loaded, with no paint run by this test.
  const TCase cases[] = {{Form().Image1, 280, true},
                         {Form().Image2, 280, true},
                         {Form().Image3, 330, false},
                         {Form().Image4, 330, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Image->Name());
    // The cast gives null for any other kind of graphic, so the assertion must come before the
    // JPEG's properties are read.
    const auto* jpeg = dynamic_cast<const TJPEGImage*>(c.Image->Picture()->Graphic());
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->Width(), 200);
    EXPECT_EQ(jpeg->Height(), 40);
    EXPECT_TRUE(jpeg->Progressive());
    EXPECT_EQ(jpeg->Components(), 3);
    EXPECT_EQ(c.Image->BoundsRect(), Rect(150, c.Top, 350, c.Top + 40));
    EXPECT_EQ(c.Image->Visible(), c.Visible);
    EXPECT_FALSE(c.Image->Enabled());  // the mouse reaches the window
  }
  // Normal and highlighted faces differ.
  const auto face = [](TImage* image) { return image->Picture()->Graphic()->Surface().At(7, 20); };
  EXPECT_NE(face(Form().Image1), face(Form().Image2));
  EXPECT_NE(face(Form().Image3), face(Form().Image4));
}

TEST_F(LoadedPictures, TheIconIs32By32WithNoTransparentPixel) {
  TIcon& icon = *Form().Icon();
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_EQ(icon.Height(), 32);
  // One entry per pixel, 1024 in all; an empty array would otherwise pass the loop below
  // unnoticed.
  ASSERT_EQ(icon.Opaque().size(), 32u * 32u);
  for (std::uint8_t o : icon.Opaque()) ASSERT_NE(o, 0);
}

}  // namespace
}  // namespace zb
