// The replay tool's parts: reading script lines, the grid's characters, and the
// screenshot encoders with their checksums.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/PngFile.h"
#include "replay/GameHarness.h"
#include "replay/ReplayRun.h"
#include "replay/ReplayScript.h"
#include "replay/ReplayTrace.h"
#include "replay/WindowPicture.h"

namespace zb {
namespace {

TEST(ReplayScript, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  // A line without a command gives an empty result, while a malformed one throws EScriptError.
  EXPECT_FALSE(ParseReplayLine(""));
  EXPECT_FALSE(ParseReplayLine("   \t\r"));
  EXPECT_FALSE(ParseReplayLine("# run 5"));

  // The rows cover the limits of each number, tabs and a carriage return as blanks, and a comment
  // that starts right after a word. Fields that a command does not use are expected to stay false
  // or 0.
  const struct {
    const char* Line;
    TReplayVerb Verb;
    bool Left, Right;
    std::int64_t A, B;
  } cases[] = {
      {"keys -", TReplayVerb::Keys, false, false, 0, 0},
      {"keys L", TReplayVerb::Keys, true, false, 0, 0},
      {"  keys\tR  # right only\r", TReplayVerb::Keys, false, true, 0, 0},
      {"keys LR", TReplayVerb::Keys, true, true, 0, 0},
      {"idle 0", TReplayVerb::Idle, false, false, 0, 0},
      {"idle 100000", TReplayVerb::Idle, false, false, 100000, 0},
      {"run 10000000", TReplayVerb::Run, false, false, 10000000, 0},
      {"menu start", TReplayVerb::Menu, false, false, 0, 0},
      {"click -2147483648 2147483647", TReplayVerb::Click, false, false, -2147483648LL, 2147483647},
      {"move 250 -7", TReplayVerb::Move, false, false, 250, -7},
      {"paint#now", TReplayVerb::Paint, false, false, 0, 0},
      {"paint -5 10 100000 0", TReplayVerb::Paint, false, false, -5, 10},
      {"outer-width 0", TReplayVerb::OuterWidth, false, false, 0, 0},
      {"outer-width 100000", TReplayVerb::OuterWidth, false, false, 100000, 0},
  };
  for (const auto& c : cases) {
    const std::optional<TReplayCommand> cmd = ParseReplayLine(c.Line);
    ASSERT_TRUE(cmd) << c.Line;
    EXPECT_EQ(cmd->Verb, c.Verb) << c.Line;
    EXPECT_EQ(cmd->Left, c.Left) << c.Line;
    EXPECT_EQ(cmd->Right, c.Right) << c.Line;
    EXPECT_EQ(cmd->A, c.A) << c.Line;
    EXPECT_EQ(cmd->B, c.B) << c.Line;
  }
}

TEST(ReplayScript, RejectsMalformedLines) {
  // Words are case-sensitive and their order is fixed, numbers are plain decimals without a plus
  // sign, and surplus words are errors. Several rows lie one past a limit accepted above, such as
  // 100001 for idle, and the row of twenty nines does not even fit 64 bits.
  const char* bad[] = {
      "jump",
      "Keys L",
      "keys",
      "keys RL",
      "keys L R",
      "idle",
      "idle -1",
      "idle 100001",
      "idle 1.5",
      "idle 12ms",
      "idle +5",
      "idle 0x10",
      "run -1",
      "run 10000001",
      "run 99999999999999999999",
      "menu",
      "menu stop",
      "menu start now",
      "click 1",
      "click a 2",
      "click 1 2 3",
      "click 2147483648 0",
      "move 0 -2147483649",
      "move - 1",
      "paint all",
      "paint 1 2",
      "paint 1 2 3 -4",
      "paint 100001 0 1 1",
      "outer-width",
      "outer-width -1",
      "outer-width 100001",
      "outer-width 500 0",
  };
  for (const char* line : bad) EXPECT_THROW(ParseReplayLine(line), EScriptError) << line;
}

TEST(ReplayRun, StepLimitEndsALongRunEarly) {
  std::vector<std::string> lines;
  TReplayRun run(std::nullopt, [&lines](const std::string& line) { lines.push_back(line); });
  // The init line and the menu command use up two of the five steps, so three frames of the long
  // run are left. Tick 1036 below fits a start at 1000 and three frames of 12 ms.
  run.LimitSteps(5);
  std::istringstream script("menu start\nrun 10000000\nkeys L\n");
  EXPECT_FALSE(RunReplayScript(script, run));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[0].starts_with("cmd=init "));
  EXPECT_TRUE(lines[4].starts_with("cmd=idle t=1036 ")) << lines[4];
  // RunReplayScript returns false here just as it does for a script that runs to its end, so the
  // early end is read from the run itself.
  EXPECT_TRUE(run.Stopped());
}

// The field `name` of a trace line ("img" gives "1001").
std::string Field(const std::string& line, const std::string& name) {
  // The space in front keeps a name from matching the tail of a longer one. It also means that the
  // first field of a line, cmd, is not found and gives "?".
  const std::size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return "?";
  const std::size_t start = at + name.size() + 2;
  // For the last field find returns npos. The length is then still huge, and substr cuts it at the
  // end of the line.
  return line.substr(start, line.find(' ', start) - start);
}

TEST(ReplayRun, PaintOfPartRepaintsOnlyWhereNoPictureShows) {
  EXPECT_FALSE(ParseReplayLine("paint")->Part);
  const TReplayCommand part = *ParseReplayLine("paint 1 2 30 40");
  EXPECT_TRUE(part.Part);
  EXPECT_EQ(part.C, 30);
  EXPECT_EQ(part.D, 40);

  // After a game over with the pointer on Continue, whose highlighted look is
  // shown: a repaint inside that picture runs no paint handler, one beside it
  // paints the playfield and with it the normal looks.
  std::vector<std::string> lines;
  TReplayRun run(std::nullopt, [&lines](const std::string& line) { lines.push_back(line); });
  // Without keys, 2500 frames are enough to lose the game. The pointer then stays at 250, 345, so
  // the change of looks in the last line comes from the repaint and not from a move.
  std::istringstream script(
      "menu start\nrun 2500\nmove 250 345\npaint 160 335 20 20\npaint 0 0 10 10\n");
  ASSERT_FALSE(RunReplayScript(script, run));
  ASSERT_GE(lines.size(), 3u);
  // Counted from the end, because the run writes many lines before the last three: the move, the
  // repaint inside the picture and the one beside it.
  const std::size_t n = lines.size();
  EXPECT_EQ(Field(lines[n - 3], "ov"), "1");
  EXPECT_EQ(Field(lines[n - 3], "img"), "1001");
  EXPECT_EQ(Field(lines[n - 2], "img"), "1001");
  EXPECT_EQ(Field(lines[n - 1], "img"), "1010");
}

TEST(ReplayTrace, WritesEachCellAsOneCharacter) {
  const std::int32_t values[] = {-1, 0,  1,  2,  3,  4,  5,  6,  7,  8, 9,
                                 10, 11, 12, 13, 14, 15, 16, 17, 18, -2};
  std::string got;
  // An empty cell, -1, becomes a dot, 0 to 9 their digit and 10 to 17 the letters a to h. The
  // values just outside, 18 and -2, both become a question mark.
  for (std::int32_t v : values) got += CellCode(v);
  EXPECT_EQ(got, ".0123456789abcdefgh??");
}

TEST(ImageFiles, ChecksumsMatchTheirKnownValues) {
  const std::string digits = "123456789";
  const std::span<const std::uint8_t> d(reinterpret_cast<const std::uint8_t*>(digits.data()),
                                        digits.size());
  EXPECT_EQ(Crc32(d), 0xCBF43926u);
  const std::string wiki = "Wikipedia";
  // The low half, 0x0398 or 920, is 1 plus the sum of the nine bytes, 919.
  EXPECT_EQ(Adler32(std::span<const std::uint8_t>(
                reinterpret_cast<const std::uint8_t*>(wiki.data()), wiki.size())),
            0x11E60398u);
  // The low sum starts at 1 and the high one at 0, so no input at all gives 1.
  EXPECT_EQ(Adler32({}), 1u);
}

std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Each byte is widened before its shift, since one of 128 or more shifted by 24 would not fit a
  // signed int. The at calls throw on a file cut short instead of reading past its end.
  return (std::uint32_t{b.at(at)} << 24) | (std::uint32_t{b.at(at + 1)} << 16) |
         (std::uint32_t{b.at(at + 2)} << 8) | b.at(at + 3);
}

TEST(ImageFiles, PngHoldsTheRowsInStoredBlocksSplitAtTheirLimit) {
  // 300 by 80: 72,080 bytes of rows, so two stored blocks.
  TPixelSurface s(300, 80, clGreen);
  // The first and the last pixel get three different values each, so swapped channels or misplaced
  // rows would show in the checks at the end.
  s.At(0, 0) = RGB(1, 2, 3);
  s.At(299, 79) = RGB(250, 251, 252);
  const std::vector<std::uint8_t> png = EncodePng(s);
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));

  // Walk the chunks, checking each CRC, and gather the image data.
  std::vector<std::uint8_t> idat;
  std::vector<std::string> types;
  for (std::size_t at = 8; at < png.size();) {
    const std::uint32_t length = BigEndian(png, at);
    const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    types.push_back(type);
    // The CRC covers the type and the data but not the length field, hence length + 4 bytes from
    // at + 4.
    const std::span<const std::uint8_t> typed(png.data() + at + 4, length + 4);
    EXPECT_EQ(BigEndian(png, at + 8 + length), Crc32(typed)) << type;
    if (type == "IHDR") {
      EXPECT_EQ(BigEndian(png, at + 8), 300u);
      EXPECT_EQ(BigEndian(png, at + 12), 80u);
      EXPECT_EQ(png.at(at + 16), 8);  // bits per channel
      EXPECT_EQ(png.at(at + 17), 2);  // RGB
    }
    if (type == "IDAT") idat.insert(idat.end(), typed.begin() + 4, typed.end());
    // Length, type and CRC take 4 bytes each around the data.
    at += 12 + length;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

  // Undo the stored blocks.
  ASSERT_GE(idat.size(), 6u);
  EXPECT_EQ(idat[0], 0x78);
  // The two header bytes, read as one big-endian number, must be a multiple of 31.
  EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0);
  std::vector<std::uint8_t> raw;
  // Starts behind the two header bytes.
  std::size_t at = 2;
  int blocks = 0;
  for (bool last = false; !last; ++blocks) {
    ASSERT_LE(at + 5, idat.size());
    // Bit 0 marks the final block and ends the loop. The next two bits are the block type, 0 for
    // stored.
    last = idat[at] & 1;
    EXPECT_EQ(idat[at] & 6, 0) << "stored block";
    // The length is little-endian here, unlike the numbers of the chunks, and its complement
    // follows it.
    const unsigned len = idat[at + 1] | (idat[at + 2] << 8);
    const unsigned nlen = idat[at + 3] | (idat[at + 4] << 8);
    EXPECT_EQ(len ^ 0xFFFFu, nlen);
    ASSERT_LE(at + 5 + len, idat.size());
    raw.insert(raw.end(), idat.begin() + static_cast<std::ptrdiff_t>(at + 5),
               idat.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
    at += 5 + len;
  }
  // A stored block holds at most 65,535 bytes, fewer than the 72,080 of the rows.
  EXPECT_EQ(blocks, 2);
  ASSERT_EQ(raw.size(), 80u * (1 + 300 * 3));
  // The checksum is big-endian again and covers the rows with their filter bytes, not the block
  // headers. Nothing may follow its four bytes.
  EXPECT_EQ(BigEndian(idat, at), Adler32(raw));
  EXPECT_EQ(at + 4, idat.size());
  EXPECT_EQ(raw[0], 0);  // no filter
  // The second pixel is the green fill, 0, 128, 0.
  EXPECT_EQ((std::vector<std::uint8_t>(raw.begin() + 1, raw.begin() + 7)),
            (std::vector<std::uint8_t>{1, 2, 3, 0, 128, 0}));
  EXPECT_EQ((std::vector<std::uint8_t>(raw.end() - 3, raw.end())),
            (std::vector<std::uint8_t>{250, 251, 252}));
}

TEST(ImageFiles, PpmIsAHeaderAndRgbRows) {
  TPixelSurface s(2, 1, clBlack);
  s.At(1, 0) = RGB(10, 20, 30);
  const std::vector<std::uint8_t> ppm = EncodePpm(s);
  const std::string head = "P6\n2 1\n255\n";
  ASSERT_EQ(ppm.size(), head.size() + 6);
  EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  EXPECT_EQ((std::vector<std::uint8_t>(ppm.end() - 6, ppm.end())),
            (std::vector<std::uint8_t>{0, 0, 0, 10, 20, 30}));
}

// Pixels of `shot` that differ from the window's canvas outside `control`
// and from `control`'s picture inside it.
int ShotMismatches(const TPixelSurface& shot, const TForm1& form, const TImage& control) {
  const TPixelSurface& picture = control.Picture()->Graphic()->Surface();
  const TRect r = control.BoundsRect();
  int wrong = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      // The picture must be at least as large as the control, because each point inside the
      // control is read from it.
      const TColor want =
          r.Contains(x, y) ? picture.At(x - r.Left, y - r.Top) : form.Surface().At(x, y);
      // The mask drops the bits that are not part of the colour, and each differing pixel adds 1.
      wrong += (shot.At(x, y) & kColorMask) != (want & kColorMask);
    }
  return wrong;
}

TEST(ImageFiles, TheWindowPictureShowsVisibleButtonsOverTheCanvas) {
  TGameHarness h;  // the title with the Start button in its normal look
  const TForm1& g = h.Game();
  ASSERT_EQ(g.Surface().Width(), 500);
  ASSERT_EQ(g.Surface().Height(), 500);
  const TPixelSurface shot = ComposeWindow(*h.Form);
  ASSERT_EQ(shot.Width(), 500);
  ASSERT_EQ(shot.Height(), 500);
  EXPECT_EQ(ShotMismatches(shot, g, *g.Image1), 0);
  // The canvas under the button is the title, which the button's picture hides.
  EXPECT_GT(ShotMismatches(g.Surface(), g, *g.Image1), 0);
  h.Game().MouseMove(0, 200, 290);  // highlighted
  EXPECT_EQ(ShotMismatches(ComposeWindow(*h.Form), g, *g.Image2), 0);
  // The earlier shot still holds the normal look. If it matched the highlighted picture as well,
  // the check above could not tell which of the two was drawn.
  EXPECT_GT(ShotMismatches(shot, g, *g.Image2), 0) << "the two looks are alike";
}

}  // namespace
}  // namespace zb
