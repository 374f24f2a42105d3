// Recording real play and watching it back, end to end: games played in the
// window with xdotool under --record, their recordings replayed by
// zorumi-replay to the recording's own last line, and --play ending on
// exactly the replay tool's screenshot, also enlarged; the program ended by its menu and by
// SIGTERM and by its display going away, a game over and Continue recorded,
// and the files' errors.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/GameWindow.h"
#include "tests/support/TestFiles.h"

namespace zb::e2e {
namespace {

using test::ScratchDir;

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

// A binary PPM as the replay tool writes its screenshots.
TPixelSurface ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, max = 0;
  in >> magic >> width >> height >> max;
  in.get();
  if (magic != "P6" || width <= 0 || height <= 0 || max != 255) return TPixelSurface(1, 1, 0);
  TPixelSurface s(width, height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char rgb[3] = {};
      in.read(reinterpret_cast<char*>(rgb), 3);
      s.At(x, y) = RGB(rgb[0], rgb[1], rgb[2]);
    }
  return s;
}

// zorumi-replay's trace for `script`, and its screenshot of the end.
struct TReplayed {
  int Code = -1;
  std::string Trace;
  TPixelSurface Picture{1, 1, 0};
};

TReplayed Replay(const std::string& script, const ScratchDir& dir) {
  const std::string shot = (dir / "replay.ppm").string();
  TProcess tool({ZB_REPLAY_TOOL, "--screenshot", shot, script}, {});
  TReplayed r;
  r.Code = tool.Wait(kDeadline).value_or(-1);
  r.Trace = tool.Output();
  r.Picture = ReadPpm(shot);
  return r;
}

class RecordedInTheWindow : public GameWindow {
 protected:
  std::vector<std::string> Arguments() const override { return {"--record", File()}; }
  std::string File() const { return (dir_ / "game.rec").string(); }

  bool SecondSpareBallGone() {
    return x_->Capture(Bounds(client_.Left + kSecondSpareX, client_.Top + kSecondSpareY, 1, 1))
               .At(0, 0) == clGreen;
  }

  // The recording, which must end on "# final " and the line that the replay
  // tool prints last for it.
  std::string CheckedRecording(const TReplayed& replayed) {
    const std::string script = ReadAll(File());
    EXPECT_TRUE(script.starts_with("outer-width 500\n")) << script.substr(0, 40);
    EXPECT_EQ(replayed.Code, 0);
    EXPECT_EQ(LastLine(script), "# final " + LastLine(replayed.Trace));
    return script;
  }

  ScratchDir dir_;
};

TEST_F(RecordedInTheWindow, PlayLeftByTheMenuReplaysToItsLastLineAndPlaysBackToTheReplaysPicture) {
  Focus();
  Key("F9");
  Hold("Right");
  std::this_thread::sleep_for(300ms);
  Release("Right");
  Hold("Left");
  EXPECT_TRUE(WaitUntil([this] { return SecondSpareBallGone(); }, 40s)) << "no ball was lost";
  Release("Left");
  Key("alt+g");
  KeyThatEndsTheProgram("x");
  const std::optional<int> code = game_->Wait(kDeadline);
  ASSERT_TRUE(code.has_value()) << "still running";
  EXPECT_EQ(*code, 0) << game_->Errors();

  const TReplayed replayed = Replay(File(), dir_);
  const std::string script = CheckedRecording(replayed);
  for (const char* input : {"\nkeys R\n", "\nkeys L\n", "\nmenu start\n", "\nrun "})
    EXPECT_NE(script.find(input), std::string::npos) << input;
  EXPECT_NE(LastLine(script).find(" lv=1 "), std::string::npos) << LastLine(script);

  // Played back, the game ends showing the replay's last picture, and holds it.
  StartProgram({"--play", File()}, {}, 1);
  ASSERT_EQ(replayed.Picture.Width(), 500);
  EXPECT_TRUE(Shows(replayed.Picture, kWhole, 60s));
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(Shows(replayed.Picture, kWhole, 0ms));
  EXPECT_EQ(CloseProgram(), std::optional<int>(0));
}

TEST_F(RecordedInTheWindow, AGameOverAndContinueEndedBySigtermReplaysToItsLastLine) {
  const TPixelSurface lost = ExpectedScreen(LoseWithLeftHeld);
  Focus();
  Hold("Left");
  Key("F9");
  EXPECT_TRUE(Shows(lost, {kStartButton, kContinueButton}, 40s));
  Release("Left");
  ClickAt(250, 350);
  // Continue hides the pictures and serves again.
  EXPECT_TRUE(WaitUntil([&] { return !FirstDifference(Screen(), lost, {kContinueButton}).empty(); },
                        kDeadline));
  Hold("Right");
  std::this_thread::sleep_for(500ms);
  Release("Right");
  kill(game_->Pid(), SIGTERM);
  const std::optional<int> code = game_->Wait(kDeadline);
  ASSERT_TRUE(code.has_value()) << "still running";
  EXPECT_EQ(*code, 128 + SIGTERM) << game_->Errors();

  const TReplayed replayed = Replay(File(), dir_);
  const std::string script = CheckedRecording(replayed);
  const std::string last = LastLine(script);
  EXPECT_NE(script.find("\nclick 250 350\n"), std::string::npos);
  EXPECT_NE(last.find(" ov=0 "), std::string::npos) << last;    // continued,
  EXPECT_NE(last.find(" idle=1 "), std::string::npos) << last;  // and playing
}

TEST_F(RecordedInTheWindow, ADisplayThatGoesAwayEndsTheGameWithItsRecordingWhole) {
  Focus();
  Key("F9");
  Hold("Right");
  std::this_thread::sleep_for(500ms);
  // The X server ends under the game (this test's own connection first, so
  // that only the game sees it break).
  x_.reset();
  server_.reset();
  const std::optional<int> code = game_->Wait(kDeadline);
  ASSERT_TRUE(code.has_value()) << "still running";
  EXPECT_EQ(*code, 1);
  EXPECT_EQ(game_->Errors(), "zorumi-block: the display connection was lost\n");

  const TReplayed replayed = Replay(File(), dir_);
  const std::string script = CheckedRecording(replayed);
  EXPECT_NE(script.find("\nmenu start\n"), std::string::npos);
  EXPECT_NE(script.find("\nkeys R\n"), std::string::npos);
}

TEST_F(RecordedInTheWindow, ARecordingPlayedBackIsRecordedWithTheWidthItGivesTheGame) {
  game_.reset();
  const std::string played = (dir_ / "played.rec").string();
  // Recorded somewhere else: a window whose outer width was 517.
  std::ofstream(played) << "outer-width 517\nmenu start\nkeys R\nrun 40\nkeys -\nrun 20\n";
  StartProgram({"--play", played, "--record", File()}, {}, 1);
  // The playback ends on the replay's last picture; the game goes on live.
  const TReplayed original = Replay(played, dir_);
  ASSERT_EQ(original.Code, 0) << original.Trace;
  EXPECT_TRUE(Shows(original.Picture, kWhole, 60s));
  EXPECT_EQ(CloseProgram(), std::optional<int>(0)) << game_->Errors();

  const std::string script = ReadAll(File());
  EXPECT_TRUE(script.starts_with("outer-width 517\n")) << script.substr(0, 40);
  const TReplayed replayed = Replay(File(), dir_);
  EXPECT_EQ(replayed.Code, 0);
  EXPECT_EQ(LastLine(script), "# final " + LastLine(replayed.Trace));
}

// Played back enlarged, on a screen with room for it: the moving bar and
// ball are drawn on the window by the X server from the pictures sent to it,
// the rest through the image, and the end shows the replay's picture in every
// window pixel of every game pixel's square.
class PlayedBackEnlarged : public GameWindow, public ::testing::WithParamInterface<int> {
 protected:
  std::vector<std::string> Arguments() const override {
    return {"--scale", std::to_string(GetParam())};
  }
  std::pair<int, int> ScreenSize() const override {
    return {GetParam() * 500 + 200, GetParam() * 525 + 200};
  }
  int Scale() const override { return GetParam(); }
  ScratchDir dir_;
};

TEST_P(PlayedBackEnlarged, EndsOnTheReplaysPictureInEveryWindowPixel) {
  const std::string played = (dir_ / "played.rec").string();
  std::ofstream(played) << "outer-width 500\npaint\nmenu start\nrun 30\nkeys R\nrun 35\n"
                           "keys L\nrun 50\nkeys -\nrun 7\n";
  const TReplayed replayed = Replay(played, dir_);
  ASSERT_EQ(replayed.Code, 0) << replayed.Trace;
  StartProgram({"--play", played, "--scale", std::to_string(GetParam())}, {}, GetParam());
  EXPECT_TRUE(Shows(replayed.Picture, kWhole, 60s));
}

INSTANTIATE_TEST_SUITE_P(AtScale, PlayedBackEnlarged, ::testing::Values(2, 3));

TEST(RecordingFiles, ThatCannotBeWrittenOrPlayedEndTheProgramBeforeAnyWindow) {
  ScratchDir dir;
  std::ofstream(dir / "bad.rec") << "menu start\nrun 5\njump 3\n";
  const std::string bad = (dir / "bad.rec").string();
  const std::string unwritable = (dir / "no-such-folder" / "game.rec").string();
  const std::string missing = (dir / "missing.rec").string();
  struct Case {
    std::vector<std::string> Args;
    int Code;
    std::string Err;
  };
  const Case cases[] = {
      {{"--record", unwritable},
       1,
       "zorumi-block: cannot write " + unwritable + ": No such file or directory\n"},
      {{"--play", bad}, 2, "zorumi-block: " + bad + ": line 3: unknown command 'jump'\n"},
      {{"--play", missing}, 1, "zorumi-block: cannot read " + missing + "\n"},
      {{"--play", bad, "--record", (dir / "new.rec").string()},
       2,
       "zorumi-block: " + bad + ": line 3: unknown command 'jump'\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{ZB_PROGRAM};
    argv.insert(argv.end(), c.Args.begin(), c.Args.end());
    // No display at all: the error comes before the program looks for one.
    TProcess program(argv, {"DISPLAY="});
    EXPECT_EQ(program.Wait(kDeadline), std::optional<int>(c.Code)) << c.Args[1];
    EXPECT_EQ(program.Errors(), c.Err);
    EXPECT_EQ(program.Output(), "");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "new.rec"));  // nothing written for a bad play
}

}  // namespace
}  // namespace zb::e2e
