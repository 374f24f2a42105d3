// A game recorded under Wine replays natively: zorumi-block.exe --record, a
// ball lost under a held arrow, the game left by its menu; the native
// zorumi-replay plays the recording to exactly its "# final" line, and
// zorumi-block.exe --play ends on exactly the native replay's picture.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestFiles.h"
#include "tests/windows/WineWindow.h"

namespace zb::wine {
namespace {

// The centre of the lower of the two spare balls: green once a ball is lost.
constexpr int kSecondSpareX = 487, kSecondSpareY = 484;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string LastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

class RecordedUnderWine : public WineWindow {
 protected:
  std::vector<std::string> Arguments() const override { return {"--record", File()}; }
  std::string File() const { return (dir_ / "game.rec").string(); }

  bool SecondSpareBallGone() {
    return x_->Capture(Bounds(client_.Left + kSecondSpareX, client_.Top + kSecondSpareY, 1, 1))
               .At(0, 0) == clGreen;
  }

  test::ScratchDir dir_;
};

TEST_F(RecordedUnderWine, ReplaysNativelyToItsLastLineAndPlaysBackToTheReplaysPicture) {
  Focus();
  Hold("Left");
  Key("F9");
  EXPECT_TRUE(WaitUntil([this] { return SecondSpareBallGone(); }, 60s)) << "no ball was lost";
  Release("Left");
  Key("alt+g");
  KeyThatEndsTheProgram("x");
  const std::optional<int> code = game_->Wait(kDeadline);
  ASSERT_TRUE(code.has_value()) << "still running";
  ASSERT_EQ(*code, 0) << game_->Errors();

  // The recording opens with the outer width the game saw, and ends on the
  // line the native replay tool prints last for it.
  const std::string script = ReadAll(File());
  EXPECT_TRUE(script.starts_with("outer-width " + std::to_string(outer_width_) + "\n"))
      << script.substr(0, 40);
  for (const char* input : {"\nkeys L\n", "\nmenu start\n", "\nrun "})
    EXPECT_NE(script.find(input), std::string::npos) << input;
  const std::string shot = (dir_ / "end.ppm").string();
  const TRun replay = RunNative({NativeTool("zorumi-replay"), "--screenshot", shot, File()});
  ASSERT_EQ(replay.Code, 0) << replay.Err;
  EXPECT_EQ(LastLine(script), "# final " + LastLine(replay.Out));
  EXPECT_NE(LastLine(script).find(" lv=1 "), std::string::npos) << LastLine(script);

  // Played back under Wine, the game ends showing the native replay's last picture.
  game_.reset();
  StartGame({"--play", File()});
  std::ifstream ppm(shot, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, max = 0;
  ppm >> magic >> width >> height >> max;
  ppm.get();
  ASSERT_EQ(width, 500);
  TPixelSurface picture(500, 500, 0);
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x) {
      unsigned char rgb[3] = {};
      ppm.read(reinterpret_cast<char*>(rgb), 3);
      picture.At(x, y) = RGB(rgb[0], rgb[1], rgb[2]);
    }
  EXPECT_TRUE(Shows(picture, kWhole, 90s));
  EXPECT_EQ(CloseProgram(), std::optional<int>(0));
}

}  // namespace
}  // namespace zb::wine
