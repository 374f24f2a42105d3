// BMP reading and writing against hand-made files whose every byte is built
// here: each depth and header kind, both row orders, refusals, and palettes.
#include <gtest/gtest.h>

#include <functional>

#include "platform/components/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpFormat.h"
#include "tests/codecs/CodecTestUtil.h"

namespace zb {
namespace {

using test::BmpFields;
using test::BuildBmp;
using test::Bytes;

// Lists the pixels row by row from the top, left to right, so a whole picture compares in one
// check. The list says nothing of the shape: 3 x 2 and 2 x 3 both give six entries, which is why
// the decode test also checks the width.
std::vector<TColor> PixelsOf(const TPixelSurface& s) {
  std::vector<TColor> out;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) out.push_back(s.At(x, y));
  return out;
}

// The three channels of each colour differ, so a reader that swapped red and blue would fail: kA
// has to come from the file bytes 30, 20, 10.
constexpr TColor kA = RGB(10, 20, 30);
constexpr TColor kB = RGB(200, 150, 100);
constexpr TColor kC = RGB(1, 2, 3);

struct DecodeCase {
  // Becomes the end of the test's name, so it must be unique in the suite and made of letters,
  // digits and underscores.
  const char* name;
  BmpFields fields;
  int width;
  std::vector<TColor> pixels;  // rows from the top
};

class BmpDecode : public testing::TestWithParam<DecodeCase> {};

// In bits1 the first row byte 0b10100000 gives kB, kA, kB from its top three bits; as the bottom
// row it ends the expected list. 0b01000000 gives the top row kA, kB, kA. The five low bits of
// each byte lie past the width of 3 and must not become pixels.
TEST_P(BmpDecode, GivesEveryPixel) {
  const DecodeCase& c = GetParam();
  const Bytes file = BuildBmp(c.fields);
  const TBmpImage image = DecodeBmp(file);
  EXPECT_EQ(image.BitsPerPixel, c.fields.bits);
  EXPECT_EQ(image.Pixels.Width(), c.width);
  EXPECT_EQ(PixelsOf(image.Pixels), c.pixels);
  // The size is where the pixel rows end, padding included. The image-list stream test depends on
  // this to find what follows a sheet whose own size field holds just 54 or 62.
  EXPECT_EQ(image.FileSize, file.size());
  // The palette must hold just the entries stored. The 12-byte header has no field for their
  // number, yet that case has to give back 2 colours and not the 256 that 8 bits allow.
  if (c.fields.bits <= 8) {
    EXPECT_EQ(image.Palette, c.fields.palette);
  }
}

// Each case: 3 x 2 pixels (or 2 x 2), rows given in file order.
INSTANTIATE_TEST_SUITE_P(
    Depths, BmpDecode,
    testing::Values(
        // Bottom-up: the first row of the file is the bottom row of the picture.
        DecodeCase{"bits1",
                   {.width = 3,
                    .height = 2,
                    .bits = 1,
                    .palette = {kA, kB},
                    .rows = {{0b10100000}, {0b01000000}}},
                   3,
                   {kA, kB, kA, kB, kA, kB}},
        DecodeCase{"bits4_two_colours_top_down",
                   {.width = 3,
                    .height = -2,
                    .bits = 4,
                    .colours_used = 2,
                    .palette = {kA, kB},
                    .rows = {{0x01, 0x00}, {0x11, 0x10}}},
                   3,
                   {kA, kB, kA, kB, kB, kB}},
        DecodeCase{"bits8",
                   {.width = 2,
                    .height = 2,
                    .bits = 8,
                    .colours_used = 3,
                    .palette = {kA, kB, kC},
                    .rows = {{2, 0}, {1, 2}}},
                   2,
                   {kB, kC, kC, kA}},
        DecodeCase{"bits24",
                   {.width = 2,
                    .height = 2,
                    .bits = 24,
                    .rows = {{30, 20, 10, 100, 150, 200}, {3, 2, 1, 30, 20, 10}}},
                   2,
                   {kC, kA, kA, kB}},
        DecodeCase{
            "bits32_plain_alpha_ignored",
            {.width = 1, .height = 2, .bits = 32, .rows = {{30, 20, 10, 0}, {3, 2, 1, 0xFF}}},
            1,
            {kC, kA}},
        DecodeCase{"bits32_fields_after_40_byte_header",
                   {.width = 1,
                    .height = -2,
                    .bits = 32,
                    .compression = 3,
                    .masks = {0xFF0000, 0xFF00, 0xFF},
                    .rows = {{30, 20, 10, 0}, {3, 2, 1, 0}}},
                   1,
                   {kA, kC}},
        DecodeCase{"bits32_fields_in_124_byte_header",
                   {.info_size = 124,
                    .width = 2,
                    .height = 1,
                    .bits = 32,
                    .compression = 3,
                    .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                    .rows = {{30, 20, 10, 0xFF, 100, 150, 200, 0x80}}},
                   2,
                   {kA, kB}},
        DecodeCase{"bits24_108_byte_header",
                   {.info_size = 108, .width = 1, .height = 1, .bits = 24, .rows = {{3, 2, 1}}},
                   1,
                   {kC}},
        DecodeCase{"bits8_12_byte_core_header",
                   {.info_size = 12,
                    .width = 2,
                    .height = 1,
                    .bits = 8,
                    .palette = {kA, kB},
                    .rows = {{1, 0}}},
                   2,
                   {kB, kA}}),
    [](const auto& info) { return std::string(info.param.name); });

// A valid 4-bit 2 x 2 file to break one field at a time (offsets of the
// 40-byte header layout: 10 data offset, 18 width, 22 height, 28 bits,
// 30 compression, 46 colours used; palette at 54, pixels at 62).
Bytes GoodFile() {
  // Each row is one byte padded to 4, so the file has 62 + 8 = 70 bytes. Seen from the top the
  // picture is kB, kA / kA, kB, because 0x10 is the second row stored. With two palette entries,
  // index 2 is the first one out of range.
  return BuildBmp({.width = 2,
                   .height = 2,
                   .bits = 4,
                   .colours_used = 2,
                   .palette = {kA, kB},
                   .rows = {{0x01}, {0x10}}});
}

struct BadCase {
  const char* name;
  // Changes the file in place; it may alter the length as well as single bytes.
  std::function<void(Bytes&)> spoil;
  // The whole exception text, compared exactly, so a case also pins down which check refuses the
  // file.
  const char* message;
};

class BmpRefuse : public testing::TestWithParam<BadCase> {};

TEST_P(BmpRefuse, RaisesWithItsMessage) {
  Bytes file = GoodFile();
  // Proves the file is accepted before it is spoiled, so the refusal below comes from the one
  // change made to it.
  ASSERT_NO_THROW(DecodeBmp(file));
  GetParam().spoil(file);
  try {
    DecodeBmp(file);
    // FAIL returns from the test and by default does not throw, so the handler below cannot
    // swallow it. An exception of another type passes the handler and is reported as a failure as
    // well.
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// Several cases sit just past a limit. 17 colours exceed the 16 of 4 bits, while 16 are allowed
// but would end at 54 + 64 = 118, beyond the pixels at 62. A height of 3 needs 62 + 12 = 74 bytes
// of the 70 there. The lowest height has no positive counterpart in 32 bits, so its size must be
// worked out in a wider or unsigned type to print 2147483648. The byte 0x20 puts index 2 in the
// first pixel.
INSTANTIATE_TEST_SUITE_P(
    Malformed, BmpRefuse,
    testing::Values(
        BadCase{"empty", [](Bytes& b) { b.clear(); }, "BMP: file too short for its headers"},
        BadCase{"cut_in_header", [](Bytes& b) { b.resize(30); },
                "BMP: file too short for its headers"},
        BadCase{"signature", [](Bytes& b) { b[0] = 'X'; },
                "BMP: not a BMP file (no \"BM\" signature)"},
        BadCase{"header_size", [](Bytes& b) { test::Set32(b, 14, 41); },
                "BMP: unsupported information header size 41"},
        BadCase{"zero_width", [](Bytes& b) { test::Set32(b, 18, 0); }, "BMP: bad size 0 x 2"},
        BadCase{"negative_width", [](Bytes& b) { test::Set32(b, 18, 0xFFFFFFFF); },
                "BMP: bad size -1 x 2"},
        BadCase{"lowest_height", [](Bytes& b) { test::Set32(b, 22, 0x80000000); },
                "BMP: picture too large (2 x 2147483648)"},
        BadCase{"too_wide", [](Bytes& b) { test::Set32(b, 18, kMaxBmpSide + 1); },
                "BMP: picture too large (16385 x 2)"},
        BadCase{"too_many_pixels",
                [](Bytes& b) {
                  // Each side is exactly at the limit, so the refusal has to come from the area,
                  // 268435456 pixels. Raising one side alone would be refused for rows past the
                  // end of the file instead.
                  test::Set32(b, 18, kMaxBmpSide);
                  test::Set32(b, 22, kMaxBmpSide);
                },
                "BMP: picture too large (16384 x 16384)"},
        BadCase{"bit_depth", [](Bytes& b) { b[28] = 16; }, "BMP: unsupported bit depth 16"},
        BadCase{"run_length", [](Bytes& b) { b[30] = 2; }, "BMP: unsupported compression 2"},
        BadCase{"bit_fields_on_4_bits", [](Bytes& b) { b[30] = 3; },
                "BMP: unsupported compression 3"},
        BadCase{"palette_too_large", [](Bytes& b) { test::Set32(b, 46, 17); },
                "BMP: palette of 17 colours too large for 4 bits"},
        BadCase{"palette_into_pixels", [](Bytes& b) { test::Set32(b, 46, 16); },
                "BMP: palette overlaps the pixel data"},
        BadCase{"offset_in_headers", [](Bytes& b) { test::Set32(b, 10, 40); },
                "BMP: pixel data offset inside the headers"},
        BadCase{"offset_past_end", [](Bytes& b) { test::Set32(b, 10, 0xFFFFFFF0); },
                "BMP: pixel data beyond the end of the file"},
        BadCase{"rows_cut", [](Bytes& b) { b.pop_back(); },
                "BMP: pixel data beyond the end of the file"},
        BadCase{"rows_past_end", [](Bytes& b) { test::Set32(b, 22, 3); },
                "BMP: pixel data beyond the end of the file"},
        BadCase{"index_beyond_palette", [](Bytes& b) { b[62] = 0x20; },
                "BMP: pixel index 2 beyond the palette"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BmpBitFields, RefusesOtherMasks) {
  // These masks put red in the low byte, the reverse of the order the decode cases accept. Reading
  // the file while ignoring them would swap red and blue without notice.
  const Bytes file = BuildBmp({.width = 1,
                               .height = 1,
                               .bits = 32,
                               .compression = 3,
                               .masks = {0xFF, 0xFF00, 0xFF0000},
                               .rows = {{1, 2, 3, 4}}});
  EXPECT_THROW(DecodeBmp(file), EInvalidGraphic);
}

// A picture with pixels of four colours, written at each depth and read back.
TEST(BmpEncode, RoundTripsEveryDepth) {
  TPixelSurface s(5, 3, kA);  // 5 wide: rows need padding at every depth
  // The odd pixels stand at places that do not mirror each other, so a picture flipped either way
  // would not compare equal.
  s.At(1, 0) = kB;
  s.At(4, 2) = kC;
  s.At(0, 2) = clWhite;
  for (int bits : {1, 4, 8, 24, 32}) {
    SCOPED_TRACE(bits);
    // At 4 and 8 bits the palette covers all four colours, so nothing is lost; at 1 bit two of
    // them have no entry and must be replaced.
    const std::vector<TColor> palette =
        bits == 1 ? std::vector<TColor>{kA, kB} : std::vector<TColor>{kA, kB, kC, clWhite};
    const Bytes file = EncodeBmp(s, bits, bits <= 8 ? palette : std::vector<TColor>{});
    // What every writer must give: a 40-byte header, bottom-up, true size.
    EXPECT_EQ(test::Get32(file, 2), file.size());
    EXPECT_EQ(test::Get32(file, 14), 40u);
    // Read as signed because the sign carries the row order: a top-down file would give -3 here.
    EXPECT_EQ(static_cast<std::int32_t>(test::Get32(file, 22)), 3);
    const TBmpImage back = DecodeBmp(file);
    EXPECT_EQ(back.BitsPerPixel, bits);
    if (bits == 1) {
      // Two entries: white goes to the nearer one, kB; kC to kA.
      TPixelSurface want = s;
      // White differs from kB by 55, 105, 155 and from kA by 245, 235, 225; kC differs from kA by
      // 9, 18, 27 and from kB by 199, 148, 97. The nearer entry is thus closer in every channel,
      // however the distance is measured.
      want.At(0, 2) = kB;
      want.At(4, 2) = kA;
      EXPECT_EQ(PixelsOf(back.Pixels), PixelsOf(want));
    } else {
      EXPECT_EQ(PixelsOf(back.Pixels), PixelsOf(s));
    }
    // The palette must return at the length given, 2 or 4 entries, not filled up to the 16 or 256
    // the depth allows.
    if (bits <= 8) {
      EXPECT_EQ(back.Palette, palette);
    }
  }
}

TEST(BmpEncode, MakesThePaletteFromThePixels) {
  TPixelSurface few(3, 1, kB);
  few.At(2, 0) = kA;
  // Entries follow the order in which colours first appear: the row is kB, kB, kA, so kB comes
  // first.
  EXPECT_EQ(MakeBmpPalette(few, 4), (std::vector<TColor>{kB, kA}));
  // An empty palette at 8 bits or fewer makes the encoder build its own; two colours just fit in
  // one bit, so the pixels survive unchanged.
  EXPECT_EQ(PixelsOf(DecodeBmp(EncodeBmp(few, 1, {})).Pixels), PixelsOf(few));

  // Three colours do not fit in one bit: black and white, nearest each.
  TPixelSurface many(3, 1, RGB(250, 240, 230));
  many.At(0, 0) = RGB(20, 0, 0);
  many.At(1, 0) = RGB(0, 0, 30);
  // The fallback pair does not come from the pixels, none of which is pure black or pure white.
  EXPECT_EQ(MakeBmpPalette(many, 1), (std::vector<TColor>{clBlack, clWhite}));
  EXPECT_EQ(PixelsOf(DecodeBmp(EncodeBmp(many, 1, {})).Pixels),
            (std::vector<TColor>{clBlack, clBlack, clWhite}));
}

TEST(BmpEncode, RefusesWhatItCannotWrite) {
  // The first call uses a depth that can be written, so the surface without pixels is the reason
  // to refuse; the second has a pixel and fails on its depth.
  EXPECT_THROW(EncodeBmp(TPixelSurface{}, 24, {}), EInvalidGraphic);
  EXPECT_THROW(EncodeBmp(TPixelSurface(1, 1), 16, {}), EInvalidGraphic);
}

// A 4-bit file of two colours loads and saves as the same kind of file.
TEST(BitmapFile, SavesInTheFormatItWasLoadedIn) {
  TBitmap bmp;
  bmp.LoadFromBytes(GoodFile());
  EXPECT_EQ(bmp.PixelFormat(), pf4bit);
  TMemoryStream out;
  bmp.SaveToStream(out);
  // DecodeBmp is given a Bytes here, so the stream's contents are copied out first.
  const Bytes saved(out.Bytes().begin(), out.Bytes().end());
  const TBmpImage again = DecodeBmp(saved);
  EXPECT_EQ(again.BitsPerPixel, 4);
  EXPECT_EQ(again.Palette, (std::vector<TColor>{kA, kB}));
  // Pixels are compared with the loaded bitmap rather than file bytes with file bytes, which
  // leaves the writer free in header fields that do not affect the picture.
  EXPECT_EQ(PixelsOf(again.Pixels), PixelsOf(bmp.Surface()));
}

}  // namespace
}  // namespace zb
