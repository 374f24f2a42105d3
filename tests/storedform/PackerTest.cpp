// The packer: the committed manifest packed is the form the program carries,
// each value the asset file framed as stored, the text form round trip, and
// each way a manifest or an asset stops the build, with the place named.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/components/FormStream.h"
#include "platform/components/FormText.h"
#include "storedform/FormPack.h"
#include "storedform/StoredForm.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

// Checks the packer from three sides: the embedded form against the committed assets, the library
// call on faulty manifests, and the command run as a separate process. The first group parses the
// embedded stream and picks values out with Child and Value, then rebuilds the expected bytes from
// the asset files. The refusal table drives one parameterised test through PackForm. The command
// tests work in a temporary folder that the fixture creates before and deletes after each test.
const fs::path kAssets = ZB_ASSET_DIR;

std::vector<std::uint8_t> Embedded() {
  const std::span<const std::uint8_t> s = FindStoredForm("TFORM1");
  return {s.begin(), s.end()};
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string AssetBytes(const char* name) {
  return ReadText(kAssets / name);
}

// Builds the 4-byte little-endian length that precedes some stored values; the cast keeps the low
// byte of each shift. For n = 300 the bytes are 2C 01 00 00.
std::string Length32(std::size_t n) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>(n >> (8 * i));
  return s;
}

// Searches direct children only and compares names exactly, case included. The result refers into
// root, so root must outlive it; a missing name throws and fails the test with that name in the
// message.
const TComponentRecord& Child(const TComponentRecord& root, const std::string& name) {
  for (const TComponentRecord& c : root.Children)
    if (c.Name == name) return c;
  throw std::runtime_error("no component " + name);
}

const std::string& Value(const TComponentRecord& record, const std::string& property) {
  for (const TPropertyRecord& p : record.Properties)
    if (p.Name == property) return p.Value.Bytes;
  throw std::runtime_error("no property " + property + " in " + record.Name);
}

// Packs the manifest again at test time and compares it byte for byte with the embedded stream, so
// a manifest or asset edited without a rebuild shows up here.
TEST(Packer, TheProgramCarriesTheCommittedManifestPacked) {
  const TPackedForm packed = PackFormFile(kAssets / "form.txt");
  EXPECT_EQ(packed.ResourceName, "TFORM1");
  EXPECT_TRUE(packed.Stream == Embedded()) << "the build did not pack the manifest again";
}

// Text and back must reproduce the identical bytes, not merely an equivalent form.
TEST(Packer, TheEmbeddedFormSurvivesTheTextFormBothWays) {
  const std::vector<std::uint8_t> embedded = Embedded();
  EXPECT_TRUE(FormTextToBinary(FormBinaryToText(embedded)) == embedded);
}

TEST(Packer, EachValueIsItsAssetFileFramedAsStored) {
  const TComponentRecord root = ParseFormStream(Embedded());
  EXPECT_EQ(Value(root, "Icon.Data"), AssetBytes("icon.ico"));
  const std::string jpeg = AssetBytes("button-continue-hover.jpg");
  // The leading 0x0A is the length of the class name: "TJPEGImage" has 10 characters. The file's
  // own length and its bytes follow. Icon and wave values are the bare file, and a bitmap has the
  // length but no class name.
  EXPECT_EQ(Value(Child(root, "Image4"), "Picture.Data"),
            "\x0ATJPEGImage" + Length32(jpeg.size()) + jpeg);
  const std::string title = AssetBytes("title.bmp");
  EXPECT_EQ(Value(Child(root, "BitmapList1"), "Bitmap.Data"), Length32(title.size()) + title);
  EXPECT_EQ(Value(Child(root, "WavePlayer1"), "Wave.Data"), AssetBytes("block.wav"));
  EXPECT_EQ(Value(Child(root, "WavePlayer3"), "Wave.Data"), AssetBytes("stage-clear.wav"));

  // Image-list streams: "IL", version 0x0101, count, capacity, growth, size,
  // no background colour, the mask flag, the inner sheets' header-only sizes.
  struct TCase {
    const char* Name;
    int Count, Width, Height, Flags;
  };
  for (const TCase& c :
       {TCase{"BlockImageList", 9, 64, 30, 0x10FF}, TCase{"BallImageList", 1, 16, 16, 0x10FF},
        TCase{"BarImageList", 4, 80, 55, 0x10FF}, TCase{"DigitImageList", 11, 12, 20, 0x00FE}}) {
    SCOPED_TRACE(c.Name);
    const std::string& s = Value(Child(root, c.Name), "Bitmap");
    // 28 bytes of list header and 54 bytes of bitmap headers must be there before the fixed
    // offsets below are read.
    ASSERT_GT(s.size(), 28u + 54u);
    // Reads a little-endian 16-bit value. The casts matter where char is signed: a byte such as
    // 0xFF would otherwise extend to -1 and spoil the sum.
    const auto u16 = [&s](std::size_t at) {
      return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8;
    };
    EXPECT_EQ(s.substr(0, 2), "IL");
    EXPECT_EQ(u16(2), 0x0101);
    EXPECT_EQ(u16(4), c.Count);
    // Capacity may exceed the count, since it is room reserved for pictures, so only a lower bound
    // is checked.
    EXPECT_GE(u16(6), c.Count);
    EXPECT_EQ(u16(8), 4);
    EXPECT_EQ(u16(10), c.Width);
    EXPECT_EQ(u16(12), c.Height);
    EXPECT_EQ(s.substr(14, 4), "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(u16(18), c.Flags);
    EXPECT_EQ(s.substr(28, 2), "BM");
    // The bitmap file starts at 28, so its size field starts at 30, right after "BM". It holds 54,
    // the 14-byte and 40-byte headers together, without the pixels.
    EXPECT_EQ(u16(30), 54);
  }
}

// ---- What stops the packer ----------------------------------------------------

struct TBadManifest {
  const char* What;
  const char* Text;
  // Both count from 1, and the column is where the faulty value starts: in "  Icon.Data = {" the
  // brace is the 15th character.
  int Line, Column;
  const char* Reason;  // the message after "form.txt:LINE:COLUMN: "
};

// GoogleTest finds this overload by argument lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const TBadManifest& bad, std::ostream* os) {
  *os << bad.What;
}

// Reason may be just the start of the message, as in the "ball.bmp: pixel (" case, which stops
// before the coordinates. The picture-count case works on a sheet 576 wide, which is 9 pictures of
// 64; asking for 8 makes the expected width 8 * 64 = 512.
const TBadManifest kBadManifests[] = {
    {"malformed", "object Form1: TForm1\n  Caption = 'Zorumi\nend\n", 2, 13, "Unterminated string"},
    {"unknown keyword", "object Form1: TForm1\n  Icon.Data = {png 'icon.ico'}\nend\n", 2, 15,
     "unknown asset keyword 'png' (known: imagelist, bitmap, jpeg, icon, wave)"},
    {"keyword for another property",
     "object Form1: TForm1\n  Icon.Data = {wave 'block.wav' 'mono 16-bit 22050Hz'}\nend\n", 2, 15,
     "'wave' fills Wave.Data, not Icon.Data"},
    {"missing asset", "object Form1: TForm1\n  Icon.Data = {icon 'nothere.ico' '32x32'}\nend\n", 2,
     15, "nothere.ico: no such file"},
    {"wrong kind of file", "object Form1: TForm1\n  Icon.Data = {icon 'title.bmp' '32x32'}\nend\n",
     2, 15, "title.bmp: not an icon file the game reads"},
    {"wrong-sized picture",
     "object Form1: TForm1\n  object BitmapList1: TBitmapList\n"
     "    Bitmap.Data = {bitmap 'title.bmp' '500x140'}\n  end\nend\n",
     3, 19, "title.bmp: 500x500 pixels, expected 500x140"},
    {"wrong picture count",
     "object Form1: TForm1\n  object BlockImageList: TImageList\n    Height = 30\n"
     "    Width = 64\n    Bitmap = {imagelist 'blocks.bmp' 'blocks-mask.bmp' '8'}\n  end\nend\n",
     5, 14, "blocks.bmp: 576x30 pixels, expected 512x30 (8 pictures of 64x30)"},
    {"picture size after the pictures",
     "object Form1: TForm1\n  object BlockImageList: TImageList\n    Height = 30\n"
     "    Bitmap = {imagelist 'blocks.bmp' 'blocks-mask.bmp' '9'}\n    Width = 64\n  end\nend\n",
     4, 14, "Width must come before Bitmap"},
    {"a picture as its own mask",
     "object Form1: TForm1\n  object BallImageList: TImageList\n"
     "    Bitmap = {imagelist 'ball.bmp' 'ball.bmp' '1'}\n  end\nend\n",
     3, 14, "ball.bmp: pixel ("},
    {"wrong sound format",
     "object Form1: TForm1\n  object WavePlayer1: TWavePlayer\n"
     "    Wave.Data = {wave 'block.wav' 'stereo 16-bit 22050Hz'}\n  end\nend\n",
     3, 17, "block.wav: mono 16-bit 22050Hz, expected stereo 16-bit 22050Hz"},
    {"path leaving the folder",
     "object Form1: TForm1\n  Icon.Data = {icon '../assets/icon.ico' '32x32'}\nend\n", 2, 15,
     "../assets/icon.ico: leaves the manifest's folder"},
    {"absolute path", "object Form1: TForm1\n  Icon.Data = {icon '/icon.ico' '32x32'}\nend\n", 2,
     15, "/icon.ico: an absolute file name"},
};

class PackerRefuses : public ::testing::TestWithParam<TBadManifest> {};

TEST_P(PackerRefuses, NamingTheManifestLineAndTheAsset) {
  const TBadManifest& bad = GetParam();
  try {
    // The manifest text comes from the table, while asset names are looked up in the real asset
    // folder. The last argument is the name that opens each error message.
    PackForm(bad.Text, kAssets, "form.txt");
    FAIL() << "packed";
  } catch (const EPackError& e) {
    const std::string where = "form.txt:" + std::to_string(bad.Line) + ":" +
                              std::to_string(bad.Column) + ": " + bad.Reason;
    // Compares only as many characters as the expected text has. A shorter message gives a shorter
    // string and fails the comparison without throwing.
    EXPECT_EQ(std::string(e.what()).substr(0, where.size()), where) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PackerRefuses, ::testing::ValuesIn(kBadManifests),
                         [](const ::testing::TestParamInfo<TBadManifest>& info) {
                           // Test names may hold only letters, digits and underscores, so "missing
                           // asset" becomes "missing_asset". Two cases whose names differ only in
                           // punctuation would collide.
                           std::string name;
                           for (char c : std::string(info.param.What))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// ---- The command ----------------------------------------------------------------

class PackTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and that
    // string then holds the folder's real name.
    std::string pattern = (fs::temp_directory_path() / "zb-pack-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs zorumi-pack with `args`; returns its exit code, standard error in `err`.
  int Run(const std::string& args, std::string& err) {
    const fs::path err_file = dir_ / "stderr.txt";
    // The arguments reach the shell unquoted, so callers wrap each path with Quoted; a space in
    // the temporary path would otherwise split it.
    const std::string command =
        std::string("'") + ZB_PACK_TOOL + "' " + args + " 2> '" + err_file.string() + "'";
    const int status = std::system(command.c_str());
    err = ReadText(err_file);
    // std::system returns a wait status, not the exit code. A tool ended by a signal gives -1,
    // which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Quoted(const char* name) const { return "'" + (dir_ / name).string() + "'"; }

  fs::path dir_;
};

TEST_F(PackTool, WritesTheStreamAndTheEmbeddingSource) {
  fs::copy_file(kAssets / "icon.ico", dir_ / "icon.ico");
  // The temporary stream is destroyed at the end of this statement, which writes and closes the
  // file before the tool opens it.
  std::ofstream(dir_ / "form.txt") << "object Form1: TForm1\n  Icon.Data = {icon 'icon.ico' "
                                      "'32x32'}\nend\n";
  std::string err;
  ASSERT_EQ(Run(Quoted("form.txt") + " " + Quoted("out.bin") + " " + Quoted("out.cpp"), err), 0)
      << err;
  const std::vector<std::uint8_t> expected = PackFormFile(dir_ / "form.txt").Stream;
  const std::string bin = ReadText(dir_ / "out.bin");
  EXPECT_TRUE(std::vector<std::uint8_t>(bin.begin(), bin.end()) == expected);
  const std::string source = ReadText(dir_ / "out.cpp");
  // The generated source must return the array together with its exact byte count under the form's
  // resource name.
  EXPECT_NE(source.find("if (name == \"TFORM1\") return {kTFORM1, " +
                        std::to_string(expected.size()) + "};"),
            std::string::npos);
  EXPECT_NE(source.find("\n    0x54, 0x50, 0x46, 0x30,"), std::string::npos);  // "TPF0"
}

TEST_F(PackTool, StopsWithExitCode1AndWritesNothing) {
  std::ofstream(dir_ / "form.txt") << "object Form1: TForm1\n  Icon.Data = {icon 'nothere.ico' "
                                      "'32x32'}\nend\n";
  std::string err;
  EXPECT_EQ(Run(Quoted("form.txt") + " " + Quoted("out.bin") + " " + Quoted("out.cpp"), err), 1);
  // The whole of standard error is compared, so the tool may print nothing besides this one
  // message. It starts with the manifest path as given on the command line.
  EXPECT_EQ(err, (dir_ / "form.txt").string() + ":2:15: nothere.ico: no such file\n");
  EXPECT_FALSE(fs::exists(dir_ / "out.bin"));
  EXPECT_FALSE(fs::exists(dir_ / "out.cpp"));

  // Wrong usage has its own exit code, 2, which separates it from a refused manifest, 1.
  EXPECT_EQ(Run(Quoted("form.txt"), err), 2);
  EXPECT_NE(err.find("usage: zorumi-pack MANIFEST OUT.bin OUT.cpp"), std::string::npos);
}

}  // namespace
}  // namespace zb
