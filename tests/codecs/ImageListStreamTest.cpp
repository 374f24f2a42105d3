// The image-list stream: a hand-made stream laid out byte by byte, the layout our
// writer gives (header, sheet sizes, the inner size fields, the trailer), round
// trips, the capacity rule and the refusals.
#include <gtest/gtest.h>

#include <functional>

#include "platform/components/Exceptions.h"
#include "platform/graphics/BmpFormat.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/ImageListStream.h"
#include "tests/codecs/CodecTestUtil.h"

namespace zb {
namespace {

using test::Bytes;

constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kTeal = RGB(0, 128, 128);

Bytes Header(int count, int capacity, int grow, int w, int h, std::uint16_t flags) {
  Bytes b{'I', 'L'};
  test::Put16(b, 0x0101);
  test::Put16(b, static_cast<std::uint32_t>(count));
  test::Put16(b, static_cast<std::uint32_t>(capacity));
  test::Put16(b, static_cast<std::uint32_t>(grow));
  test::Put16(b, static_cast<std::uint32_t>(w));
  test::Put16(b, static_cast<std::uint32_t>(h));
  test::Put32(b, 0xFFFFFFFF);  // background colour: none
  test::Put16(b, flags);
  for (int i = 0; i < 4; ++i) test::Put16(b, 0xFFFF);  // overlays: none
  return b;
}

// A masked list of two 2 x 2 pictures on sheets 8 x 2 (capacity 3 fits one row),
// written the way the stored lists are: 32-bit colour sheet, 1-bit mask sheet,
// file-size fields of 54 and 62, 22 zero bytes at the end.
//   picture 0: red, teal / teal, red     mask: opaque except its top-right pixel
//   picture 1: all teal                  mask: all opaque
Bytes HandMadeStream() {
  Bytes b = Header(2, 3, 4, 2, 2, 0x10FF);
  auto bgr0 = [](TColor c) {
    return Bytes{static_cast<std::uint8_t>(GetBValue(c)), static_cast<std::uint8_t>(GetGValue(c)),
                 static_cast<std::uint8_t>(GetRValue(c)), 0};
  };
  auto row = [&](std::initializer_list<TColor> cs) {
    Bytes r;
    for (TColor c : cs) {
      const Bytes p = bgr0(c);
      r.insert(r.end(), p.begin(), p.end());
    }
    return r;
  };
  // Bottom row first; the top-right pixel of picture 0 is transparent, so black.
  Bytes colour = test::BuildBmp(
      {.width = 8,
       .height = 2,
       .bits = 32,
       .rows = {row({kTeal, kRed, kTeal, kTeal, clBlack, clBlack, clBlack, clBlack}),
                row({kRed, clBlack, kTeal, kTeal, clBlack, clBlack, clBlack, clBlack})}});
  test::Set32(colour, 2, 54);
  // Mask bits, bottom row first: 1 = transparent; unused slots transparent.
  Bytes mask = test::BuildBmp({.width = 8,
                               .height = 2,
                               .bits = 1,
                               .palette = {clBlack, clWhite},
                               .rows = {{0b00001111}, {0b01001111}}});
  test::Set32(mask, 2, 62);
  b.insert(b.end(), colour.begin(), colour.end());
  b.insert(b.end(), mask.begin(), mask.end());
  b.insert(b.end(), 22, 0);
  return b;
}

std::vector<TColor> Colours(const TImageList& l, int k) {
  const std::size_t n = static_cast<std::size_t>(l.Width()) * l.Height();
  return std::vector<TColor>(l.PictureColour(k), l.PictureColour(k) + n);
}
std::vector<std::uint8_t> Opacity(const TImageList& l, int k) {
  const std::size_t n = static_cast<std::size_t>(l.Width()) * l.Height();
  return std::vector<std::uint8_t>(l.PictureOpaque(k), l.PictureOpaque(k) + n);
}

TEST(ImageListStream, ReadsAHandMadeStream) {
  TImageList list(nullptr);
  list.SetMasked(false);
  ReadImageListStream(list, HandMadeStream());
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Width(), 2);
  EXPECT_EQ(list.Height(), 2);
  EXPECT_TRUE(list.Masked());
  EXPECT_EQ(list.BkColor(), clNone);
  EXPECT_EQ(Colours(list, 0), (std::vector<TColor>{kRed, clBlack, kTeal, kRed}));
  EXPECT_EQ(Opacity(list, 0), (std::vector<std::uint8_t>{1, 0, 1, 1}));
  EXPECT_EQ(Colours(list, 1), std::vector<TColor>(4, kTeal));
  EXPECT_EQ(Opacity(list, 1), std::vector<std::uint8_t>(4, 1));
  // Written back unchanged: the same header (capacity and flags as read) and
  // the same length.
  const Bytes again = WriteImageListStream(list);
  const Bytes original = HandMadeStream();
  EXPECT_EQ(Bytes(again.begin(), again.begin() + 28),
            Bytes(original.begin(), original.begin() + 28));
  EXPECT_EQ(again.size(), original.size());
}

// Six 3 x 2 pictures, each its own colour with a transparent pixel at (k % 3, 1).
void FillSix(TImageList& list) {
  list.SetWidth(3);
  list.SetHeight(2);
  for (int k = 0; k < 6; ++k) {
    std::vector<TColor> colour(6, RGB(40 * k, 255 - 40 * k, 7));
    std::vector<std::uint8_t> opaque(6, 1);
    opaque[3 + k % 3] = 0;
    list.AddPicture(colour, opaque);
  }
}

TEST(ImageListStream, WritesTheStoredLayoutAndReadsItBack) {
  for (bool masked : {true, false}) {
    SCOPED_TRACE(masked);
    TImageList list(nullptr);
    FillSix(list);
    list.SetMasked(masked);
    const Bytes s = WriteImageListStream(list);
    // Header: count 6; capacity 6 rounded up to the growth step 4, plus one.
    const Bytes want_header = Header(6, 9, 4, 3, 2, masked ? 0x10FF : 0x00FE);
    ASSERT_GE(s.size(), 28u);
    EXPECT_EQ(Bytes(s.begin(), s.begin() + 28), want_header);
    // Colour sheet: 12 x 6 (3 rows of 4 slots), 32 bits, size field 54.
    const Bytes rest(s.begin() + 28, s.end());
    const TBmpImage colour = DecodeBmp(rest);
    EXPECT_EQ(colour.BitsPerPixel, 32);
    EXPECT_EQ(colour.Pixels.Width(), 12);
    EXPECT_EQ(colour.Pixels.Height(), 6);
    EXPECT_EQ(test::Get32(rest, 2), 54u);
    // Picture 5 sits in slot (1, 1); its transparent pixel (2, 1) is black.
    EXPECT_EQ(colour.Pixels.At(3, 2), RGB(200, 55, 7));
    EXPECT_EQ(colour.Pixels.At(5, 3), masked ? clBlack : RGB(200, 55, 7));
    std::size_t end = colour.FileSize;
    if (masked) {
      const Bytes tail(rest.begin() + static_cast<std::ptrdiff_t>(end), rest.end());
      const TBmpImage mask = DecodeBmp(tail);
      EXPECT_EQ(mask.BitsPerPixel, 1);
      EXPECT_EQ(mask.Pixels.Width(), 12);
      EXPECT_EQ(mask.Pixels.Height(), 6);
      EXPECT_EQ(test::Get32(tail, 2), 62u);
      EXPECT_EQ(mask.Pixels.At(5, 3), clWhite);
      EXPECT_EQ(mask.Pixels.At(4, 3), clBlack);
      end += mask.FileSize;
      EXPECT_EQ(Bytes(rest.begin() + static_cast<std::ptrdiff_t>(end), rest.end()), Bytes(22, 0));
      end += 22;
    }
    EXPECT_EQ(end, rest.size());

    TImageList back(nullptr);
    ReadImageListStream(back, s);
    ASSERT_EQ(back.Count(), 6);
    EXPECT_EQ(back.Masked(), masked);
    for (int k = 0; k < 6; ++k) {
      // Unmasked, every pixel is shown; masked, the hidden ones come back black.
      std::vector<TColor> want = Colours(list, k);
      std::vector<std::uint8_t> opaque(6, 1);
      if (masked) {
        opaque = Opacity(list, k);
        for (std::size_t i = 0; i < 6; ++i)
          if (opaque[i] == 0) want[i] = clBlack;
      }
      EXPECT_EQ(Colours(back, k), want) << k;
      EXPECT_EQ(Opacity(back, k), opaque) << k;
    }
    EXPECT_EQ(WriteImageListStream(back), s);
  }
}

TEST(ImageListStream, KeepsTheCapacityReadUntilTheCountChanges) {
  TImageList list(nullptr);
  ReadImageListStream(list, HandMadeStream());  // 2 pictures, capacity 3
  EXPECT_EQ(WriteImageListStream(list)[6], 3);
  list.AddPicture(std::vector<TColor>(4, kRed), std::vector<std::uint8_t>(4, 1));
  EXPECT_EQ(WriteImageListStream(list)[6], 5);  // 3 rounded up to 4, plus one
}

struct BadStream {
  const char* name;
  std::function<void(Bytes&)> spoil;
  const char* message;
};

class ImageListRefuse : public testing::TestWithParam<BadStream> {};

TEST_P(ImageListRefuse, RaisesAndLeavesTheListAlone) {
  Bytes s = HandMadeStream();
  GetParam().spoil(s);
  TImageList list(nullptr);
  FillSix(list);
  try {
    ReadImageListStream(list, s);
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
  EXPECT_EQ(list.Count(), 6);
  EXPECT_EQ(list.Width(), 3);
}

// Offsets: header 0..27; colour sheet from 28 (its height field at 28 + 22);
// mask sheet from 28 + 54 + 64 = 146.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ImageListRefuse,
    testing::Values(
        BadStream{"short", [](Bytes& b) { b.resize(27); },
                  "Image list: stream too short for its header"},
        BadStream{"signature", [](Bytes& b) { b[1] = 'X'; },
                  "Image list: not an image-list stream (no \"IL\" signature)"},
        BadStream{"version", [](Bytes& b) { b[3] = 6; }, "Image list: unsupported version 0x0601"},
        BadStream{"zero_height", [](Bytes& b) { b[12] = 0; }, "Image list: bad picture size 2 x 0"},
        BadStream{"no_capacity", [](Bytes& b) { b[4] = b[6] = 0; },
                  "Image list: capacity of 0 pictures"},
        BadStream{"count_over_capacity", [](Bytes& b) { b[4] = 4; },
                  "Image list: 4 pictures beyond the capacity of 3"},
        BadStream{"sheet_too_high", [](Bytes& b) { b[7] = 0xC5; },  // capacity 50435
                  "Image list: sheets of 8 x 25218 too large"},
        BadStream{"sheet_too_wide", [](Bytes& b) { b[10] = 0x01, b[11] = 0x10; },  // width 4097
                  "Image list: sheets of 16388 x 2 too large"},
        BadStream{"sheet_too_many_pixels",
                  [](Bytes& b) {
                    b[11] = 0x0F;  // pictures 3842 x 4354: each side within, the area past
                    b[13] = 0x11;
                  },
                  "Image list: sheets of 15368 x 4354 too large"},
        BadStream{"colour_sheet_cut", [](Bytes& b) { b.resize(100); },
                  "Image list: colour sheet: BMP: pixel data beyond the end of the file"},
        BadStream{"colour_sheet_short",
                  [](Bytes& b) {
                    b[4] = b[6] = 5;  // two rows of pictures needed, one there
                  },
                  "Image list: colour sheet of 8 x 2 too small for 5 pictures of 2 x 2"},
        BadStream{"no_mask_sheet", [](Bytes& b) { b.resize(146); },
                  "Image list: mask sheet: BMP: file too short for its headers"},
        BadStream{"mask_sheet_signature", [](Bytes& b) { b[146] = 'X'; },
                  "Image list: mask sheet: BMP: not a BMP file (no \"BM\" signature)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zb
