// Bitmaps: which actions report a change (and how often), the transparent
// colour rule, assignment between pictures, and the stored "Data" framing.
#include <gtest/gtest.h>

#include <functional>

#include "platform/components/Exceptions.h"
#include "platform/forms/Controls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpFormat.h"

namespace zb {
namespace {

// Checks TBitmap through small pictures whose every pixel is known. The table-driven part runs one
// action on a fresh bitmap and counts the calls to OnChange; the later tests load, assign and
// stream bitmaps and compare the results. Most of their input comes from the helper here, which
// encodes a 3 by 2 picture, all `a` but for a bottom-left `b`, with the palette {a, b}. That one
// odd pixel shows whether rows come back the right way up.
std::vector<std::uint8_t> TwoColourFile(int bits, TColor a, TColor b) {
  TPixelSurface s(3, 2, a);
  s.At(0, 1) = b;  // bottom-left
  return EncodeBmp(s, bits, {a, b});
}

// `changes` is the exact number of OnChange calls, so a repeated report fails just as a lost one
// does.
struct ChangeCase {
  const char* name;
  std::function<void(TBitmap&)> act;
  int changes;
};

class BitmapChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(BitmapChange, ReportsEachChangeOnce) {
  TBitmap bmp(4, 3, clRed);
  int changes = 0;
  // Attached after construction, so only what the action does is counted.
  bmp.OnChange = TNotifyEvent("Counted", [&](TObject* sender) {
    EXPECT_EQ(sender, &bmp);
    ++changes;
  });
  GetParam().act(bmp);
  EXPECT_EQ(changes, GetParam().changes);
}

// The last argument makes `name` part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Actions, BitmapChange,
    testing::Values(
        ChangeCase{"load", [](TBitmap& b) { b.LoadFromBytes(TwoColourFile(4, clRed, clBlue)); }, 1},
        ChangeCase{
            "load_refused",
            [](TBitmap& b) {
              // The throw is caught inside the action, so the count is still compared: a refused
              // load must report nothing.
              EXPECT_THROW(b.LoadFromBytes(std::vector<std::uint8_t>{'B', 'M'}), EInvalidGraphic);
            },
            0},
        ChangeCase{"assign_same_size",
                   [](TBitmap& b) {
                     // Equal sizes, so the report has to come from the assignment and not from a
                     // resize.
                     TBitmap other(4, 3, clBlue);
                     b.Assign(&other);
                   },
                   1},
        ChangeCase{"assign_nothing", [](TBitmap& b) { b.Assign(nullptr); }, 1},
        ChangeCase{"resize", [](TBitmap& b) { b.SetSize(5, 3); }, 1},
        ChangeCase{"same_size", [](TBitmap& b) { b.SetSize(4, 3); }, 0},
        ChangeCase{"width", [](TBitmap& b) { b.SetWidth(2); }, 1},
        ChangeCase{"fill_through_canvas",
                   [](TBitmap& b) {
                     // The clip leaves two separate pieces, one pixel and a 2 by 1 strip, yet one
                     // call gives one report.
                     b.Canvas().SetClipRegion({Rect(0, 0, 1, 1), Rect(2, 2, 4, 3)});
                     b.Canvas().FillRect(Rect(0, 0, 4, 3));
                   },
                   1},
        ChangeCase{"fill_off_the_bitmap", [](TBitmap& b) { b.Canvas().FillRect(Rect(4, 0, 9, 9)); },
                   0},
        ChangeCase{"copy_onto_canvas",
                   [](TBitmap& b) {
                     TBitmap other(2, 2, clBlue);
                     b.Canvas().CopyRect(Rect(0, 0, 2, 2), other.Canvas(), Rect(0, 0, 2, 2));
                   },
                   1},
        ChangeCase{"read_data",
                   [](TBitmap& b) {
                     TMemoryStream data;
                     TBitmap(1, 1).WriteData(data);
                     // Writing leaves the position at the end, so the stream is rewound before it
                     // is read.
                     data.SetPosition(0);
                     b.ReadData(data);
                   },
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapTransparentColor, SetColourElseBottomLeftElseWhiteWhenMonochrome) {
  TBitmap bmp;
  bmp.LoadFromBytes(TwoColourFile(4, clRed, clBlue));
  EXPECT_FALSE(bmp.TransparentColorSet());
  EXPECT_EQ(bmp.TransparentColor(), clBlue);  // the bottom-left pixel
  // Nothing is reloaded in between, so the colour has to be looked up when asked for, not kept
  // from the load.
  bmp.Canvas().SetPixel(0, 1, clLime);
  EXPECT_EQ(bmp.TransparentColor(), clLime);  // follows the pixel
  bmp.SetTransparentColor(clFuchsia);
  EXPECT_TRUE(bmp.TransparentColorSet());
  EXPECT_EQ(bmp.TransparentColor(), clFuchsia);

  // A monochrome bitmap: white, whatever its bottom-left pixel.
  TBitmap mono;
  // Black goes bottom-left so that the pixel rule and the monochrome rule would give different
  // answers.
  mono.LoadFromBytes(TwoColourFile(1, clWhite, clBlack));
  EXPECT_TRUE(mono.Monochrome());
  EXPECT_EQ(mono.Surface().At(0, 1), clBlack);
  EXPECT_EQ(mono.TransparentColor(), clWhite);
}

TEST(BitmapAssign, CopiesPixelsFormatAndPaletteAndRefusesOtherClasses) {
  TBitmap source;
  source.LoadFromBytes(TwoColourFile(4, clRed, clBlue));
  // Starts at another size, so the 3 by 2 checked below can only come from the source.
  TBitmap copy(9, 9);
  copy.Assign(&source);
  EXPECT_EQ(copy.Width(), 3);
  EXPECT_EQ(copy.Height(), 2);
  EXPECT_EQ(copy.Surface().At(0, 1), clBlue);
  EXPECT_EQ(copy.PixelFormat(), pf4bit);
  EXPECT_EQ(copy.Palette(), (std::vector<TColor>{clRed, clBlue}));
  // The copy is its own: drawing on it leaves the source alone.
  copy.Canvas().SetPixel(0, 0, clLime);
  EXPECT_EQ(source.Surface().At(0, 0), clRed);

  TImage image(nullptr);
  try {
    copy.Assign(&image);
    // Reached only if nothing was thrown; FAIL also leaves the test.
    FAIL() << "accepted";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TImage to a TBitmap");
  }
  // The refused assignment leaves the earlier copy in place.
  EXPECT_EQ(copy.Width(), 3);
}

TEST(BitmapData, LengthThenFileAndZeroForEmpty) {
  TMemoryStream empty;
  TBitmap().WriteData(empty);
  EXPECT_EQ(std::vector<std::uint8_t>(empty.Bytes().begin(), empty.Bytes().end()),
            (std::vector<std::uint8_t>{0, 0, 0, 0}));

  TBitmap bmp;
  bmp.LoadFromBytes(TwoColourFile(4, clRed, clBlue));
  TMemoryStream data;
  bmp.WriteData(data);
  const std::vector<std::uint8_t> file = TwoColourFile(4, clRed, clBlue);
  // ASSERT, not EXPECT: the next check steps 4 bytes into the data, which must be there.
  ASSERT_EQ(data.Size(), static_cast<std::int64_t>(4 + file.size()));
  EXPECT_EQ(std::vector<std::uint8_t>(data.Bytes().begin() + 4, data.Bytes().end()), file);

  // A length beyond the data is a stream error, and the bitmap stays.
  TMemoryStream cut(std::vector<std::uint8_t>{200, 0, 0, 0, 'B', 'M'});
  EXPECT_THROW(bmp.ReadData(cut), EStreamError);
  EXPECT_EQ(bmp.Width(), 3);
  // A length of zero empties it.
  empty.SetPosition(0);
  // `bmp` still holds its picture here, so being empty afterwards is the work of this read.
  bmp.ReadData(empty);
  EXPECT_TRUE(bmp.Empty());
}

}  // namespace
}  // namespace zb
