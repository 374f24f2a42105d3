// ICO files built here byte by byte: a 32 x 32 16-colour icon like the window's,
// each depth with its mask or alpha, the choice among several images, and the
// refusals.
#include <gtest/gtest.h>

#include <functional>

#include "platform/components/Exceptions.h"
#include "platform/graphics/Icon.h"
#include "tests/codecs/CodecTestUtil.h"

namespace zb {
namespace {

using test::Bytes;

// One image of an ICO file: information header (height counting the mask),
// palette, colour rows and mask rows, both bottom row first, padded to 4 bytes.
Bytes Dib(int w, int h, int bits, const std::vector<TColor>& palette,
          const std::vector<Bytes>& colour_rows, const std::vector<Bytes>& mask_rows) {
  // Unlike BuildBmp this writes no 14-byte file header: an image inside an ICO file starts at its
  // information header.
  Bytes b;
  test::Put32(b, 40);
  test::Put32(b, static_cast<std::uint32_t>(w));
  test::Put32(b, static_cast<std::uint32_t>(2 * h));
  test::Put16(b, 1);
  test::Put16(b, static_cast<std::uint32_t>(bits));
  for (int i = 0; i < 4; ++i) test::Put32(b, 0);  // compression, image size, resolution
  // Colours used: only when the palette is shorter than the depth allows.
  const bool short_palette = bits <= 8 && palette.size() < (std::size_t{1} << bits);
  // Zero stands for the full palette of the depth. Sixteen colours at 4 bits give 0, while three
  // colours at 8 bits give 3; without that count a reader would expect 256 entries and take pixels
  // for colours.
  test::Put32(b, short_palette ? static_cast<std::uint32_t>(palette.size()) : 0);
  test::Put32(b, 0);
  for (TColor c : palette) {
    // Stored low byte first, the value comes out as blue, green, red, 0. clRed becomes 0x00FF0000
    // and so the bytes 0, 0, 0xFF, 0.
    test::Put32(b,
                static_cast<std::uint32_t>(GetBValue(c) | GetGValue(c) << 8 | GetRValue(c) << 16));
  }
  // The order matters: a reader finds the mask by skipping the colour rows.
  for (const auto* rows : {&colour_rows, &mask_rows}) {
    for (const Bytes& r : *rows) {
      b.insert(b.end(), r.begin(), r.end());
      // Counts from the row's own length: a 6-byte row of two 24-bit pixels gets two zero bytes, a
      // 16-byte row none.
      for (std::size_t n = r.size(); n % 4 != 0; ++n) b.push_back(0);
    }
  }
  return b;
}

// The size and depth here go into the directory only; they are not checked against the image, so
// the caller keeps the two in step.
struct Entry {
  int w, h, bits;
  Bytes dib;
};

Bytes Ico(const std::vector<Entry>& entries) {
  Bytes b;
  test::Put16(b, 0);
  test::Put16(b, 1);
  test::Put16(b, static_cast<std::uint32_t>(entries.size()));
  // The first image follows the whole directory: at 22 with one entry, at 38 with two.
  std::size_t offset = 6 + 16 * entries.size();
  for (const Entry& e : entries) {
    // One byte holds the side, so 256 would be stored as 0, which is how the format writes that
    // size.
    b.push_back(static_cast<std::uint8_t>(e.w));
    b.push_back(static_cast<std::uint8_t>(e.h));
    b.push_back(e.bits == 4 ? 16 : 0);  // colour count
    b.push_back(0);
    test::Put16(b, 1);
    test::Put16(b, static_cast<std::uint32_t>(e.bits));
    test::Put32(b, static_cast<std::uint32_t>(e.dib.size()));
    test::Put32(b, static_cast<std::uint32_t>(offset));
    offset += e.dib.size();
  }
  // The images must follow in directory order with no gaps, since the offsets above were summed
  // that way.
  for (const Entry& e : entries) b.insert(b.end(), e.dib.begin(), e.dib.end());
  return b;
}

// The order is part of the test data: WindowLikeIcon writes indices into this list straight into
// its pixel bytes.
const std::vector<TColor> kSixteen = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                      clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                      clBlue,  clFuchsia, clAqua,   clWhite};

// 32 x 32, 4 bits: teal (index 6) with a white (15) 8 x 8 square at columns
// 4 to 11, rows 20 to 27 from the top, a lime (10) pixel at (30, 1); the mask
// makes the 2 x 2 top-left corner transparent.
Bytes WindowLikeIcon() {
  std::vector<Bytes> colour, mask;
  for (int row = 31; row >= 0; --row) {  // bottom row first
    // Two teal pixels a byte, 16 bytes for 32 pixels, which needs no padding.
    Bytes c(16, 0x66);
    // An even column is the high nibble and an odd one the low, and each step keeps the other
    // nibble. Column 4 turns byte 2 from 0x66 into 0xF6, then column 5 makes it 0xFF. The row
    // number counts from the top even though rows are stored from the bottom.
    if (row >= 20 && row <= 27)
      for (int x = 4; x <= 11; ++x)
        c[x / 2] = x % 2 ? (c[x / 2] & 0xF0) | 0x0F : (c[x / 2] & 0x0F) | 0xF0;
    if (row == 1) c[15] = 0xA6;  // x = 30 is the high nibble of byte 15
    colour.push_back(c);
    // 0xC0 sets the bits of columns 0 and 1, and a set bit means transparent; 32 columns fill the
    // 4 bytes exactly.
    mask.push_back(Bytes{static_cast<std::uint8_t>(row < 2 ? 0xC0 : 0), 0, 0, 0});
  }
  return Ico({{32, 32, 4, Dib(32, 32, 4, kSixteen, colour, mask)}});
}

TEST(Icon, ReadsA16ColourIconAndStoresItUnchanged) {
  const Bytes file = WindowLikeIcon();
  ASSERT_EQ(file.size(), 766u);  // the size of such a file: 6 + 16 + 40 + 64 + 512 + 128
  TIcon icon;
  int changes = 0;
  // Set before loading so that the load is counted; one load must give one notice, however many
  // fields it replaces.
  icon.OnChange = TNotifyEvent("Counted", [&](TObject*) { ++changes; });
  icon.LoadFromBytes(file);
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(icon.Width(), 32);
  ASSERT_EQ(icon.Height(), 32);
  const TPixelSurface& s = icon.Surface();
  // This pixel is hidden by the mask, yet its colour is still kept.
  EXPECT_EQ(s.At(0, 0), clTeal);
  // Two opposite corners of the square and the pixels just outside them catch a picture that is
  // upside down, shifted by one or has its nibbles swapped.
  EXPECT_EQ(s.At(4, 20), clWhite);
  EXPECT_EQ(s.At(11, 27), clWhite);
  EXPECT_EQ(s.At(12, 27), clTeal);
  EXPECT_EQ(s.At(3, 20), clTeal);
  EXPECT_EQ(s.At(30, 1), clLime);
  EXPECT_EQ(s.At(31, 1), clTeal);
  // Opacity is one value a pixel, row by row from the top: 0 is hidden and 255 fully shown.
  const auto opaque = [&](int x, int y) { return icon.Opaque()[y * 32 + x]; };
  EXPECT_EQ(opaque(0, 0), 0);
  EXPECT_EQ(opaque(1, 1), 0);
  EXPECT_EQ(opaque(2, 0), 255);
  EXPECT_EQ(opaque(0, 2), 255);
  EXPECT_EQ(icon.FileBytes(), file);
  TMemoryStream data;
  icon.WriteData(data);
  // The written data is the file alone, with no length or other prefix before it.
  EXPECT_EQ(Bytes(data.Bytes().begin(), data.Bytes().end()), file);
}

struct DepthCase {
  const char* name;
  Bytes file;
  std::vector<TColor> pixels;  // 2 x 2, rows from the top
  std::vector<std::uint8_t> opacity;
};

class IconDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(IconDepth, GivesColoursAndOpacity) {
  TIcon icon;
  icon.LoadFromBytes(GetParam().file);
  // These stop the test on a wrong size, before pixels are read at places that might not exist.
  ASSERT_EQ(icon.Width(), 2);
  ASSERT_EQ(icon.Height(), 2);
  std::vector<TColor> got;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) got.push_back(icon.Surface().At(x, y));
  EXPECT_EQ(got, GetParam().pixels);
  EXPECT_EQ(icon.Opaque(), GetParam().opacity);
}

// Mask rows, bottom first: 0x40 hides the right pixel of that row.
const std::vector<Bytes> kMaskBottomRight = {{0x40}, {0x00}};
Bytes Bgra(std::initializer_list<std::uint32_t> pixels) {  // 0xAARRGGBB each
  Bytes b;
  // Low byte first turns 0xAARRGGBB into the stored order blue, green, red, alpha: 0x8000FF00
  // becomes 0, 0xFF, 0, 0x80.
  for (std::uint32_t p : pixels) test::Put32(b, p);
  return b;
}

// Expected lists start at the top row, the data at the bottom one. In bits1 the bytes 0x80 and
// 0x40 give yellow, navy below and navy, yellow above. The two 32-bit cases differ in where
// opacity comes from: with alpha values present they are taken as they are, 0x80 included, but
// when every alpha byte is 0 the mask decides, or the whole icon would vanish.
INSTANTIATE_TEST_SUITE_P(
    Depths, IconDepth,
    testing::Values(
        DepthCase{
            "bits1",
            Ico({{2, 2, 1, Dib(2, 2, 1, {clNavy, clYellow}, {{0x80}, {0x40}}, kMaskBottomRight)}}),
            {clNavy, clYellow, clYellow, clNavy},
            {255, 255, 255, 0}},
        DepthCase{
            "bits8",
            Ico({{2, 2, 8,
                  Dib(2, 2, 8, {clRed, clLime, clBlue}, {{2, 1}, {0, 2}}, kMaskBottomRight)}}),
            {clRed, clBlue, clBlue, clLime},
            {255, 255, 255, 0}},
        DepthCase{
            "bits24",
            Ico({{2, 2, 24,
                  Dib(2, 2, 24, {}, {{0, 0, 0xFF, 0xFF, 0, 0}, {0, 0xFF, 0, 0xFF, 0xFF, 0xFF}},
                      kMaskBottomRight)}}),
            {clLime, clWhite, clRed, clBlue},
            {255, 255, 255, 0}},
        DepthCase{"bits32_alpha",
                  Ico({{2, 2, 32,
                        Dib(2, 2, 32, {},
                            {Bgra({0xFFFF0000, 0x00000000}), Bgra({0x8000FF00, 0xFF0000FF})},
                            {{0x00}, {0x00}})}}),
                  {clLime, clBlue, clRed, clBlack},
                  {0x80, 0xFF, 0xFF, 0}},
        DepthCase{"bits32_no_alpha_uses_mask",
                  Ico({{2, 2, 32,
                        Dib(2, 2, 32, {}, {Bgra({0xFF0000, 0xFF}), Bgra({0xFF00, 0xFFFFFF})},
                            kMaskBottomRight)}}),
                  {clLime, clWhite, clRed, clBlue},
                  {255, 255, 255, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Icon, TakesThe32By32ImageElseTheFirst) {
  const Bytes small = Dib(2, 2, 8, {clRed}, {{0, 0}, {0, 0}}, {{0}, {0}});
  const Bytes big = WindowLikeIcon();
  // Drops the 6-byte directory header and the 16-byte entry, leaving the bare image to be packed
  // again at another offset.
  const Bytes big_dib(big.begin() + 22, big.end());
  TIcon icon;
  // The 32 x 32 image comes second, so a reader that simply took the first would give a width of
  // 2.
  icon.LoadFromBytes(Ico({{2, 2, 8, small}, {32, 32, 4, big_dib}}));
  EXPECT_EQ(icon.Width(), 32);
  icon.LoadFromBytes(Ico({{2, 2, 8, small}, {2, 2, 8, small}}));
  EXPECT_EQ(icon.Width(), 2);
}

struct BadIcon {
  const char* name;
  std::function<void(Bytes&)> spoil;
  const char* message;
};

class IconRefuse : public testing::TestWithParam<BadIcon> {};

TEST_P(IconRefuse, RaisesAndKeepsThePreviousIcon) {
  const Bytes good = WindowLikeIcon();
  TIcon icon;
  icon.LoadFromBytes(good);
  Bytes bad = good;
  // Spoils a copy, as the good bytes are needed for the last check. The image is 744 bytes, so a
  // stated 745 ends one byte past the file. An offset of 0xFFFFFFFF plus 744 would wrap to 743 in
  // 32 bits and look valid. In mask_cut the stated size and the file shrink together, so the
  // directory check passes and 700 - 616 = 84 bytes are left for a mask of 128.
  GetParam().spoil(bad);
  try {
    icon.LoadFromBytes(bad);
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
  // The earlier icon must survive a failed load, so a new file has to be fully checked before
  // anything of the old one is replaced.
  EXPECT_EQ(icon.FileBytes(), good);
}

// Offsets: directory 0..5, entry 6..21 (size at 14, offset at 18), image
// header 22..61 (width 26, height 30, bits 36, colours used 54), palette 62..125,
// colour rows 126..637, mask rows 638..765.
INSTANTIATE_TEST_SUITE_P(
    Malformed, IconRefuse,
    testing::Values(
        BadIcon{"short", [](Bytes& b) { b.resize(5); }, "ICO: file too short for its directory"},
        BadIcon{"cursor", [](Bytes& b) { b[2] = 2; }, "ICO: not an icon file"},
        BadIcon{"no_images", [](Bytes& b) { b[4] = 0; }, "ICO: no images"},
        BadIcon{"directory_past_end", [](Bytes& b) { b[4] = 60; },
                "ICO: file too short for its directory"},
        BadIcon{"image_past_end", [](Bytes& b) { test::Set32(b, 14, 745); },
                "ICO: image data beyond the end of the file"},
        BadIcon{"offset_past_end", [](Bytes& b) { test::Set32(b, 18, 0xFFFFFFFF); },
                "ICO: image data beyond the end of the file"},
        BadIcon{"png", [](Bytes& b) { b[22] = 0x89, b[23] = 'P', b[24] = 'N', b[25] = 'G'; },
                "ICO: PNG-compressed images are not supported"},
        BadIcon{"header_size", [](Bytes& b) { b[22] = 124; },
                "ICO: unsupported image header size 124"},
        BadIcon{"odd_height", [](Bytes& b) { b[30] = 63; },
                "ICO: bad image size 32 x 63 (the height counts the mask too)"},
        BadIcon{"too_wide", [](Bytes& b) { test::Set32(b, 26, 257); },
                "ICO: bad image size 257 x 64 (the height counts the mask too)"},
        BadIcon{"bit_depth", [](Bytes& b) { b[36] = 16; }, "ICO: BMP: unsupported bit depth 16"},
        BadIcon{"palette_too_large", [](Bytes& b) { test::Set32(b, 54, 300); },
                "ICO: palette of 300 colours too large"},
        BadIcon{"colours_cut", [](Bytes& b) { test::Set32(b, 14, 300), b.resize(322); },
                "ICO: BMP: pixel data beyond the end of the file"},
        BadIcon{"mask_cut", [](Bytes& b) { test::Set32(b, 14, 700), b.resize(722); },
                "ICO: mask beyond the end of the image"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zb
