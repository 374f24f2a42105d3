// JPEG pictures against files made by cjpeg at test time (baseline, progressive,
// grey), decoded as djpeg decodes them, and the refusals: corrupt, truncated and oversized files
// raise an error and leave the previous picture in place.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/components/Exceptions.h"
#include "platform/graphics/JpegImage.h"
#include "tests/codecs/CodecTestUtil.h"

namespace zb {
namespace {

using test::Bytes;

// A 32 x 32 picture of four flat 16 x 16 quarters, as a binary PPM.
constexpr TColor kQuarters[4] = {RGB(200, 40, 40), RGB(40, 60, 200), RGB(240, 230, 120),
                                 RGB(20, 140, 70)};

// Emits the header and then three bytes a pixel, row by row from the top, the order in which
// binary PPM stores them.
Bytes QuartersPpm() {
  const std::string head = "P6\n32 32\n255\n";
  Bytes b(head.begin(), head.end());
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Integer division picks the quarter: pixel (20, 5) gives 0 * 2 + 1 = 1, the top right one.
      const TColor c = kQuarters[(y / 16) * 2 + x / 16];
      b.push_back(static_cast<std::uint8_t>(GetRValue(c)));
      b.push_back(static_cast<std::uint8_t>(GetGValue(c)));
      b.push_back(static_cast<std::uint8_t>(GetBValue(c)));
    }
  }
  return b;
}

// Runs cjpeg with `options` on the quarters picture; empty when it fails.
Bytes Cjpeg(const std::string& options) {
  // Each call gets its own scratch folder; the result is read into memory before returning, so
  // callers hold no path into it.
  test::ScratchDir dir;
  test::WriteFileBytes(dir / "in.ppm", QuartersPpm());
  if (!test::Run("cjpeg " + options + " -outfile " + dir.Quoted("out.jpg") + " " +
                 dir.Quoted("in.ppm"))) {
    return {};
  }
  return test::ReadFileBytes(dir / "out.jpg");
}

// Luma in integer thousandths, as the weights add up to 1000. The first quarter, RGB(200, 40, 40),
// gives 87840 / 1000 = 87; the fraction is dropped, which the test's tolerance of 6 absorbs.
int Grey(TColor c) {
  return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
}

// One cjpeg run: `options` goes on its command line, while `progressive` and `components` are what
// the decoder must report for the resulting file.
struct JpegCase {
  const char* name;
  const char* options;
  bool progressive;
  int components;
};

class JpegFromCjpeg : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegFromCjpeg, DecodesSizeColoursAndKeepsTheFile) {
  if (!test::HaveTool("cjpeg")) GTEST_SKIP() << "cjpeg is not installed";
  const JpegCase& c = GetParam();
  const Bytes file = Cjpeg(c.options);
  ASSERT_FALSE(file.empty());
  TJPEGImage jpeg;
  int changes = 0;
  // Hooked up before loading, so that the count covers the whole load: one successful load must
  // notify exactly once.
  jpeg.OnChange = TNotifyEvent("Counted", [&](TObject*) { ++changes; });
  jpeg.LoadFromBytes(file);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(jpeg.Width(), 32);
  EXPECT_EQ(jpeg.Height(), 32);
  EXPECT_EQ(jpeg.Progressive(), c.progressive);
  EXPECT_EQ(jpeg.Components(), c.components);
  // The centre of each quarter, well away from the blurred borders.
  for (int q = 0; q < 4; ++q) {
    // The centres are (8, 8), (24, 8), (8, 24) and (24, 24) for q = 0 to 3, the same order as
    // kQuarters.
    const TColor got = jpeg.Surface().At(8 + 16 * (q % 2), 8 + 16 * (q / 2));
    const TColor want = kQuarters[q];
    // A one-component file must come out with equal channels, so checking red against the expected
    // grey covers the other two.
    if (c.components == 1) {
      EXPECT_NEAR(GetRValue(got), Grey(want), 6) << q;
      EXPECT_EQ(GetRValue(got), GetGValue(got)) << q;
      EXPECT_EQ(GetRValue(got), GetBValue(got)) << q;
    } else {
      // JPEG is lossy even on flat areas, hence a tolerance instead of equality.
      EXPECT_NEAR(GetRValue(got), GetRValue(want), 8) << q;
      EXPECT_NEAR(GetGValue(got), GetGValue(want), 8) << q;
      EXPECT_NEAR(GetBValue(got), GetBValue(want), 8) << q;
    }
  }
  // Every pixel as djpeg gives it (the same decoder settings: accurate DCT,
  // smooth upsampling), which checks our row order and channel order whole.
  if (test::HaveTool("djpeg")) {
    test::ScratchDir dir;
    test::WriteFileBytes(dir / "in.jpg", file);
    // With -rgb, djpeg writes three channels for grey files too, so one comparison serves every
    // case.
    const std::string ppm = test::Output("djpeg -rgb -pnm " + dir.Quoted("in.jpg"));
    const std::string head = "P6\n32 32\n255\n";
    // The size is settled first, 13 header bytes and 3072 of pixels, because the loop below walks
    // a raw pointer through them.
    ASSERT_EQ(ppm.size(), head.size() + 32 * 32 * 3);
    ASSERT_EQ(ppm.substr(0, head.size()), head);
    const auto* p = reinterpret_cast<const std::uint8_t*>(ppm.data() + head.size());
    // Counted rather than asserted pixel by pixel, so a wrong channel order gives one failure and
    // not up to 1024.
    int differing = 0;
    for (int y = 0; y < 32; ++y, p += 32 * 3)
      for (int x = 0; x < 32; ++x)
        differing += jpeg.Surface().At(x, y) != RGB(p[3 * x], p[3 * x + 1], p[3 * x + 2]);
    EXPECT_EQ(differing, 0);
  }
  // Stored again exactly as read: a 4-byte length, then the file.
  TMemoryStream data;
  jpeg.WriteData(data);
  Bytes want;
  test::Put32(want, static_cast<std::uint32_t>(file.size()));
  want.insert(want.end(), file.begin(), file.end());
  EXPECT_EQ(Bytes(data.Bytes().begin(), data.Bytes().end()), want);
  // Back to the length prefix, where ReadData has to start.
  data.SetPosition(0);
  TJPEGImage again;
  again.ReadData(data);
  EXPECT_EQ(again.FileBytes(), file);
  // Equal file bytes alone would not show that ReadData also decoded them; a sampled pixel does.
  EXPECT_EQ(again.Surface().At(8, 8), jpeg.Surface().At(8, 8));
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegFromCjpeg,
                         testing::Values(JpegCase{"baseline", "-quality 95", false, 3},
                                         JpegCase{"progressive_full_chroma",
                                                  "-quality 95 -progressive -sample 1x1", true, 3},
                                         JpegCase{"grey", "-quality 95 -grayscale", false, 1},
                                         JpegCase{"grey_progressive",
                                                  "-quality 95 -grayscale -progressive", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The offset of the frame header (SOF0 or SOF2) marker; 0 when there is none.
std::size_t FrameHeader(const Bytes& f) {
  // Starts past the two-byte start-of-image marker, which is why 0 is free to mean "none". The
  // bound keeps offsets up to i + 8, the last size byte that the spoilers below overwrite, inside
  // the file.
  for (std::size_t i = 2; i + 9 < f.size(); ++i) {
    if (f[i] == 0xFF && (f[i + 1] == 0xC0 || f[i + 1] == 0xC2)) return i;
  }
  return 0;
}

// One way to damage a good file. `spoil` edits a copy in place, and `message` is the complete
// exception text, compared exactly.
struct BadJpeg {
  const char* name;
  void (*spoil)(Bytes&);
  const char* message;
};

class JpegRefuse : public testing::TestWithParam<BadJpeg> {};

TEST_P(JpegRefuse, RaisesAndKeepsThePreviousPicture) {
  if (!test::HaveTool("cjpeg")) GTEST_SKIP() << "cjpeg is not installed";
  const Bytes good = Cjpeg("-quality 95 -progressive");
  ASSERT_FALSE(good.empty());
  // The spoilers use this offset without checking it; a 0 would make them overwrite the start of
  // the file instead.
  ASSERT_NE(FrameHeader(good), 0u);
  TJPEGImage jpeg;
  // Gives the object a picture to lose; the checks after the refusal compare against this one.
  jpeg.LoadFromBytes(good);
  Bytes bad = good;
  GetParam().spoil(bad);
  try {
    jpeg.LoadFromBytes(bad);
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
  EXPECT_EQ(jpeg.FileBytes(), good);
  EXPECT_EQ(jpeg.Width(), 32);
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, JpegRefuse,
    testing::Values(BadJpeg{"empty", [](Bytes& b) { b.clear(); }, "JPEG: empty file"},
                    BadJpeg{"not_jpeg", [](Bytes& b) { b[0] = 'B', b[1] = 'M'; },
                            "JPEG: Not a JPEG file: starts with 0x42 0x4d"},
                    BadJpeg{"truncated", [](Bytes& b) { b.resize(b.size() * 2 / 3); },
                            "JPEG: Premature end of JPEG file"},
                    BadJpeg{"header_only", [](Bytes& b) { b.resize(FrameHeader(b) + 4); },
                            "JPEG: Premature end of JPEG file"},
                    BadJpeg{"too_wide",
                            [](Bytes& b) {
                              // After the marker come a two-byte length, one byte of precision,
                              // the height at +5 and the width at +7, high byte first. The height
                              // stays 32, so the width alone causes the refusal.
                              const std::size_t sof = FrameHeader(b);
                              b[sof + 7] = 0x23;  // width 0x2328 = 9000
                              b[sof + 8] = 0x28;
                            },
                            "JPEG: picture too large (9000 x 32)"},
                    BadJpeg{"too_many_pixels",
                            [](Bytes& b) {
                              const std::size_t sof = FrameHeader(b);
                              // 0x1F40 is 8000, written to both height and width: 64 million
                              // pixels, though each side is shorter than the 9000 refused above.
                              b[sof + 5] = b[sof + 7] = 0x1F;  // 8000 x 8000
                              b[sof + 6] = b[sof + 8] = 0x40;
                            },
                            "JPEG: picture too large (8000 x 8000)"},
                    BadJpeg{"end_marker_in_first_scan",
                            [](Bytes& b) {
                              // An end-of-image marker one byte into the first scan's data:
                              // libjpeg warns and would fill the rest with grey.
                              std::size_t sos = 2;
                              // Looks for the start-of-scan marker, FF DA; the bound keeps the two
                              // length bytes after it readable.
                              while (sos + 3 < b.size() && !(b[sos] == 0xFF && b[sos + 1] == 0xDA))
                                ++sos;
                              // The length counts its own two bytes but not the marker, so the
                              // scan's data starts at sos + 2 + length: a length of 00 0C puts it
                              // at sos + 14.
                              const std::size_t data = sos + 2 + (b[sos + 2] << 8 | b[sos + 3]);
                              b[data + 1] = 0xFF;
                              b[data + 2] = 0xD9;
                            },
                            "JPEG: Corrupt JPEG data: premature end of data segment"}),
    [](const auto& info) { return std::string(info.param.name); });

// A zero length is a valid stored picture that holds nothing, unlike LoadFromBytes on an empty
// file, which raises "JPEG: empty file".
TEST(JpegImage, EmptyDataIsAnEmptyPicture) {
  TMemoryStream data(Bytes{0, 0, 0, 0});
  TJPEGImage jpeg;
  jpeg.ReadData(data);
  EXPECT_TRUE(jpeg.Empty());
  EXPECT_TRUE(jpeg.FileBytes().empty());
}

}  // namespace
}  // namespace zb
