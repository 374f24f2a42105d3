// Interoperability with ImageMagick, a tool nobody here wrote: BMP files of
// every depth and header kind written by it read right pixel for pixel, ours
// read back by it, and its ICO files read right. The files are made at test
// time in a scratch folder from pictures written here, so every expected
// pixel is known; the tests skip only when ImageMagick is not installed.
#include <gtest/gtest.h>

#include "platform/components/Exceptions.h"
#include "platform/graphics/BmpFormat.h"
#include "platform/graphics/Icon.h"
#include "tests/codecs/CodecTestUtil.h"

namespace zb {
namespace {

using test::Bytes;

constexpr int kW = 13;  // odd: every depth's rows need padding
constexpr int kH = 7;

// A kW x kH picture using the first `colours` entries of a fixed table.
TPixelSurface Source(int colours) {
  TPixelSurface s(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int k = (x * 3 + y * 5) % colours;
      s.At(x, y) = colours == 2 ? (k ? clWhite : clBlack) : RGB(37 * k + 11, 255 - 23 * k, 91 * k);
    }
  }
  return s;
}

Bytes Ppm(const TPixelSurface& s) {
  const std::string head =
      "P6\n" + std::to_string(s.Width()) + " " + std::to_string(s.Height()) + "\n255\n";
  Bytes b(head.begin(), head.end());
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      b.push_back(static_cast<std::uint8_t>(GetRValue(s.At(x, y))));
      b.push_back(static_cast<std::uint8_t>(GetGValue(s.At(x, y))));
      b.push_back(static_cast<std::uint8_t>(GetBValue(s.At(x, y))));
    }
  }
  return b;
}

bool SamePixels(const TPixelSurface& a, const TPixelSurface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

struct MagickBmp {
  const char* name;
  int colours;          // of the source picture
  const char* options;  // for convert, ending with the output format prefix
  // What the file must turn out to be: information header size, bits, compression.
  std::uint32_t info_size;
  int bits;
  std::uint32_t compression;
};

class BmpFromImageMagick : public testing::TestWithParam<MagickBmp> {};

TEST_P(BmpFromImageMagick, ReadsEveryPixel) {
  if (!test::HaveTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  const MagickBmp& c = GetParam();
  test::ScratchDir dir;
  const TPixelSurface source = Source(c.colours);
  test::WriteFileBytes(dir / "in.ppm", Ppm(source));
  ASSERT_TRUE(
      test::Run("convert " + dir.Quoted("in.ppm") + " " + c.options + (dir / "out.bmp").string()));
  const Bytes file = test::ReadFileBytes(dir / "out.bmp");
  ASSERT_GT(file.size(), 54u);
  // Be sure of what ImageMagick made before judging the reader on it.
  ASSERT_EQ(test::Get32(file, 14), c.info_size);
  if (c.info_size == 12) {
    ASSERT_EQ(file[24], c.bits);
  } else {
    ASSERT_EQ(file[28], c.bits);
    ASSERT_EQ(test::Get32(file, 30), c.compression);
  }
  const TBmpImage image = DecodeBmp(file);
  EXPECT_EQ(image.BitsPerPixel, c.bits);
  EXPECT_TRUE(SamePixels(image.Pixels, source));
}

INSTANTIATE_TEST_SUITE_P(
    Depths, BmpFromImageMagick,
    testing::Values(MagickBmp{"bits1", 2, "-type bilevel BMP3:", 40, 1, 0},
                    MagickBmp{"bits4", 5, "-type palette BMP3:", 40, 4, 0},
                    MagickBmp{"bits8", 40, "-type palette -compress none BMP3:", 40, 8, 0},
                    MagickBmp{"bits8_core_header", 40, "-type palette -compress none BMP2:", 12, 8,
                              0},
                    MagickBmp{"bits24", 40, "-type truecolor BMP3:", 40, 24, 0},
                    MagickBmp{"bits24_v5_header", 40, "-type truecolor BMP:", 124, 24, 0},
                    MagickBmp{"bits32", 40, "-alpha set -define bmp3:alpha=true BMP3:", 40, 32, 0},
                    MagickBmp{"bits32_bit_fields", 40,
                              "-alpha set -channel A -evaluate set 50% +channel BMP:", 124, 32, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ImageMagick's 8-bit files are run-length coded unless told otherwise; that is
// refused by name rather than misread.
TEST(BmpFromImageMagick, RefusesRunLengthCodingByName) {
  if (!test::HaveTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  test::ScratchDir dir;
  test::WriteFileBytes(dir / "in.ppm", Ppm(Source(40)));
  ASSERT_TRUE(test::Run("convert " + dir.Quoted("in.ppm") +
                        " -type palette BMP3:" + dir.Quoted("rle.bmp")));
  try {
    DecodeBmp(test::ReadFileBytes(dir / "rle.bmp"));
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "BMP: unsupported compression 1");
  }
}

// Raw RGB bytes of a picture file as ImageMagick reads it.
Bytes MagickRgb(const test::ScratchDir& dir, const std::string& name) {
  const std::string out =
      test::Output("convert " + dir.Quoted(name) + " -depth 8 rgb:- 2>/dev/null");
  return Bytes(out.begin(), out.end());
}

Bytes Rgb(const TPixelSurface& s) {
  const Bytes ppm = Ppm(s);
  return Bytes(ppm.end() - static_cast<std::ptrdiff_t>(s.Width()) * s.Height() * 3, ppm.end());
}

TEST(BmpToImageMagick, ReadsOurFilesOfEveryDepth) {
  if (!test::HaveTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  struct Case {
    int bits;
    int colours;
  };
  for (const Case c : {Case{1, 2}, Case{4, 5}, Case{8, 40}, Case{24, 40}, Case{32, 40}}) {
    SCOPED_TRACE(c.bits);
    test::ScratchDir dir;
    const TPixelSurface source = Source(c.colours);
    test::WriteFileBytes(dir / "ours.bmp", EncodeBmp(source, c.bits, {}));
    EXPECT_EQ(test::Output("identify -format '%w x %h' " + dir.Quoted("ours.bmp")), "13 x 7");
    EXPECT_EQ(MagickRgb(dir, "ours.bmp"), Rgb(source));
  }
}

// ICO files from ImageMagick: a palette picture gives a 4-bit image with an AND
// mask, a true-colour one a 32-bit image with alpha. The top-left 3 x 2 corner is made
// transparent through an alpha picture.
TEST(IcoFromImageMagick, ReadsColoursAndTransparency) {
  if (!test::HaveTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  struct Case {
    int colours;
    int bits;
    const char* options;
  };
  for (const Case c : {Case{6, 4, "-type PaletteAlpha"}, Case{40, 32, ""}}) {
    const int colours = c.colours;
    const int bits = c.bits;
    SCOPED_TRACE(bits);
    test::ScratchDir dir;
    TPixelSurface source(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) source.At(x, y) = Source(colours).At(x % kW, y % kH);
    TPixelSurface alpha(32, 32, clWhite);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) alpha.At(x, y) = clBlack;
    test::WriteFileBytes(dir / "in.ppm", Ppm(source));
    test::WriteFileBytes(dir / "alpha.ppm", Ppm(alpha));
    ASSERT_TRUE(test::Run("convert " + dir.Quoted("in.ppm") + " " + dir.Quoted("alpha.ppm") +
                          " -alpha off -compose CopyOpacity -composite " + c.options + " " +
                          dir.Quoted("out.ico")));
    const Bytes file = test::ReadFileBytes(dir / "out.ico");
    ASSERT_GT(file.size(), 22u + 40u);
    ASSERT_EQ(file[6], 32);                 // one 32 x 32 entry
    ASSERT_EQ(file[12], bits);              // of the expected depth
    ASSERT_EQ(test::Get32(file, 22), 40u);  // BMP-style, not PNG
    TIcon icon;
    icon.LoadFromBytes(file);
    ASSERT_EQ(icon.Width(), 32);
    ASSERT_EQ(icon.Height(), 32);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const bool shown = alpha.At(x, y) == clWhite;
        EXPECT_EQ(icon.Opaque()[static_cast<std::size_t>(y) * 32 + x] != 0, shown) << x << "," << y;
        if (shown) {
          EXPECT_EQ(icon.Surface().At(x, y), source.At(x, y)) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zb
