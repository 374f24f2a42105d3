// The real program on a private X server, driven with xdotool and checked on
// the screen's pixels against the same game run headless: title, starting,
// the bar under held arrows, hover faces, game over and continue, leaving the
// program, focus, and repaints after another window uncovers the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/GameWindow.h"

namespace zb::e2e {
namespace {

TEST_F(GameWindow, OpensFixedWithCaptionTitlePictureAndStartButton) {
  // SetUp has seen the title picture with the Start button over it.
  EXPECT_EQ(frame_.Width(), 500);
  EXPECT_EQ(frame_.Height(), 500 + kMenuBarHeight);
  EXPECT_EQ(x_->Title(window_), "ゾルミちゃんブロック");
  EXPECT_TRUE(x_->FixedSize(window_, 500, 500 + kMenuBarHeight));
  // Without a window manager the window sits where the form says.
  EXPECT_EQ(frame_.Left, 193);
  EXPECT_EQ(frame_.Top, 106);
  // The form's icon, when it has one, is the window's.
  TReferenceGame h;
  const TPixelSurface& icon = h.Game().Icon()->Surface();
  EXPECT_EQ(x_->IconSize(window_), std::make_pair(icon.Width(), icon.Height()));
}

TEST_F(GameWindow, OlderClientsReadTheTitleAndFindTheWindowByIt) {
  TReferenceGame h;
  const std::string caption = h.Game().Caption();
  const std::vector<std::string> env{"DISPLAY=" + server_->Name(), "LANG=C.UTF-8", "LC_ALL="};
  TProcess xprop({"xprop", "-id", Id(), "WM_NAME", "WM_ICON_NAME", "_NET_WM_NAME"}, env);
  ASSERT_EQ(xprop.Wait(kDeadline), std::optional<int>(0)) << xprop.Errors();
  // WM_NAME and WM_ICON_NAME in compound text, which every X client decodes;
  // _NET_WM_NAME in UTF-8 for today's.
  EXPECT_EQ(xprop.Output(), "WM_NAME(COMPOUND_TEXT) = \"" + caption +
                                "\"\nWM_ICON_NAME(COMPOUND_TEXT) = \"" + caption +
                                "\"\n_NET_WM_NAME(UTF8_STRING) = \"" + caption + "\"\n");
  TProcess search({"xdotool", "search", "--name", caption}, env);
  ASSERT_EQ(search.Wait(kDeadline), std::optional<int>(0)) << search.Errors();
  EXPECT_EQ(search.Output(), Id() + "\n");
}

enum class StartBy { F9, StartPicture, MenuKeys, MenuMouse };

class Starting : public GameWindow, public ::testing::WithParamInterface<StartBy> {};

TEST_P(Starting, BeginsStageOne) {
  // Expectations are made before acting: the served ball waits only so long.
  const TPixelSurface started = ExpectedScreen(StartFromMenu);
  switch (GetParam()) {
    case StartBy::F9:
      Focus();
      Key("F9");
      break;
    case StartBy::StartPicture:
      ClickAt(250, 300);
      break;
    case StartBy::MenuKeys:
      Focus();
      Key("alt+g");
      Key("s");
      break;
    case StartBy::MenuMouse:
      PickFromMenuWithMouse(0);
      break;
  }
  // Green playfield, stage 1's blocks in their cells, counters, two spare balls.
  EXPECT_TRUE(Shows(started, kStillBands));
  EXPECT_TRUE(WaitUntil([this] { return BarAt(210); }, kDeadline));
}

std::string StartName(const ::testing::TestParamInfo<StartBy>& info) {
  const char* names[] = {"F9", "StartPicture", "MenuKeys", "MenuMouse"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, Starting,
                         ::testing::Values(StartBy::F9, StartBy::StartPicture, StartBy::MenuKeys,
                                           StartBy::MenuMouse),
                         StartName);

TEST_F(GameWindow, HeldArrowsMoveTheBarToEachWall) {
  Focus();
  Key("F9");
  ASSERT_TRUE(WaitUntil([this] { return BarAt(210); }, kDeadline));
  Hold("Right");
  EXPECT_TRUE(WaitUntil([this] { return BarAt(420); }, kDeadline)) << BarLeft();
  Release("Right");
  Hold("Left");
  EXPECT_TRUE(WaitUntil([this] { return BarAt(0); }, kDeadline)) << BarLeft();
  Release("Left");
}

TEST_F(GameWindow, HoverShowsTheHighlightedStartFace) {
  MoveTo(250, 300);
  EXPECT_TRUE(Shows(ExpectedScreen([](TReferenceGame& h) { h.Game().MouseMove(0, 250, 300); }),
                    {kStartButton}));
  MoveTo(250, 200);
  EXPECT_TRUE(Shows(ExpectedScreen([](TReferenceGame&) {}), kWhole));
}

TEST_F(GameWindow, LosingThreeBallsEndsTheGameAndContinueReplaysTheStage) {
  auto hover_continue = [](TReferenceGame& h) {
    LoseWithLeftHeld(h);
    h.Game().MouseMove(0, 250, 350);
  };
  const TPixelSurface lost = ExpectedScreen(LoseWithLeftHeld);
  const TPixelSurface hovered = ExpectedScreen(hover_continue);
  const TPixelSurface continued = ExpectedScreen([&](TReferenceGame& h) {
    hover_continue(h);
    h.Game().MouseDown(mbLeft, 0, 250, 350);
  });

  Focus();
  Hold("Left");
  Key("F9");
  // The overlay's lettering over the frozen playfield, both buttons in their normal faces.
  EXPECT_TRUE(Shows(lost, kAllButTheBar, 30s));
  Release("Left");

  MoveTo(250, 350);
  EXPECT_TRUE(Shows(hovered, {kStartButton, kContinueButton}));

  ClickAt(250, 350);
  EXPECT_TRUE(Shows(continued, kStillBands));
}

TEST_F(GameWindow, KeysTypedIntoAnotherWindowDoNotMoveTheBar) {
  Focus();
  Key("F9");
  ASSERT_TRUE(WaitUntil([this] { return BarAt(210); }, kDeadline));

  TProcess other({"xmessage", "-geometry", "+760+10", "another window"},
                 {"DISPLAY=" + server_->Name()});
  TWindowId other_window = 0;
  ASSERT_TRUE(
      WaitUntil([&] { return (other_window = x_->FindWindow("Xmessage")) != 0; }, kDeadline));
  ASSERT_TRUE(x_->Xdotool({"windowfocus", "--sync", std::to_string(other_window)}));
  Hold("Right");
  // Long enough for many frames; the ball still waits for its serve meanwhile.
  EXPECT_FALSE(WaitUntil(
      [this] {
        const int left = BarLeft();
        return left >= 0 && left != 210;
      },
      300ms));
  Release("Right");

  // The same keys with the game focused do move it.
  Focus();
  Hold("Right");
  EXPECT_TRUE(WaitUntil([this] { return BarAt(420); }, kDeadline));
  Release("Right");
}

TEST_F(GameWindow, UncoveringRepaintsThroughTheFormAndDropsTheHighlight) {
  // Another window over the top left of the title, away from the button.
  HighlightThenCoverAndUncover(20, 20);
  // Uncovered, the window system asks for a repaint: the title's paint runs
  // there and puts the Start button back to its normal face, although the
  // pointer has not moved.
  EXPECT_TRUE(Shows(ExpectedScreen([](TReferenceGame& h) {
                      h.Game().MouseMove(0, 250, 300);
                      h.Repaint(Rect(20, 20, 220, 120));
                    }),
                    kWhole));
}

enum class LeaveBy { MenuKeys, MenuMouse, CloseButton };

class Leaving : public GameWindow, public ::testing::WithParamInterface<LeaveBy> {};

TEST_P(Leaving, EndsTheProgramCleanly) {
  const TPixelSurface started = ExpectedScreen(StartFromMenu);
  Focus();
  Key("F9");  // leaving in the middle of a game, with sound playing
  ASSERT_TRUE(Shows(started, kStillBands));
  // Escape, which FLTK would take as a close request, leaves the game alone.
  Key("Escape");
  EXPECT_FALSE(game_->Wait(300ms).has_value());
  switch (GetParam()) {
    case LeaveBy::MenuKeys:
      Key("alt+g");
      KeyThatEndsTheProgram("x");
      break;
    case LeaveBy::MenuMouse:
      PickFromMenuWithMouse(1);
      break;
    case LeaveBy::CloseButton:
      x_->RequestClose(window_);
      break;
  }
  const std::optional<int> code = game_->Wait(kDeadline);
  ASSERT_TRUE(code.has_value()) << "still running";
  EXPECT_EQ(*code, 0) << game_->Errors();
}

std::string LeaveName(const ::testing::TestParamInfo<LeaveBy>& info) {
  const char* names[] = {"MenuKeys", "MenuMouse", "CloseButton"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, Leaving,
                         ::testing::Values(LeaveBy::MenuKeys, LeaveBy::MenuMouse,
                                           LeaveBy::CloseButton),
                         LeaveName);

// Sound through SDL's disk driver, which writes what the device would play to
// a file: silence on the title screen, the game's sounds once the ball moves.
class WithSoundOnDisk : public GameWindow {
 protected:
  std::vector<std::string> ExtraEnvironment() const override {
    return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + SoundFile()};
  }
  static std::string SoundFile() {
    char cwd[4096] = "";
    return std::string(getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".") + "/e2e-sound.raw";
  }
  // Bytes written so far, and whether any of them is not silence.
  static std::pair<std::size_t, bool> Heard() {
    std::FILE* f = std::fopen(SoundFile().c_str(), "rb");
    if (f == nullptr) return {0, false};
    std::size_t total = 0;
    bool sound = false;
    unsigned char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0; total += n)
      for (std::size_t i = 0; i < n; ++i) sound = sound || buffer[i] != 0;
    std::fclose(f);
    return {total, sound};
  }
  void SetUp() override {
    std::remove(SoundFile().c_str());
    GameWindow::SetUp();
  }
};

TEST_F(WithSoundOnDisk, TheDeviceOpensOnlyForTheGamesSounds) {
  // On the title nothing plays: the device stays closed and writes nothing.
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Heard().first, 0u);
  Focus();
  Key("F9");
  // The served ball comes down onto the bar and bounces: its sound is played.
  EXPECT_TRUE(WaitUntil([] { return Heard().second; }, kDeadline)) << game_->Errors();
}

// Under a window manager the window has a frame, and the serve centres the bar
// on the window's outer width, frame included.
class UnderAWindowManager : public GameWindow {
 protected:
  bool WithWindowManager() const override { return true; }
};

TEST_F(UnderAWindowManager, ServesTheBarByTheFramedWidth) {
  const int outer_width = FramedOuterWidth();
  ASSERT_GT(outer_width, 500);
  const TPixelSurface started = ExpectedScreen(StartFromMenu, outer_width);
  Focus();
  Key("F9");
  EXPECT_TRUE(Shows(started, kStillBands));
  const int bar_left = (outer_width - 80) / 2;
  EXPECT_TRUE(WaitUntil([&] { return BarAt(bar_left); }, kDeadline))
      << BarLeft() << " for a window " << outer_width << " wide";
}

// A machine without a sound driver or device, or without any Japanese face:
// the game runs all the same (silent, and with the menu in a face that lacks
// its characters), and leaves cleanly. Nothing of the sound library's own
// reaches the terminal: at most the program's one line.
class Without : public GameWindow, public ::testing::WithParamInterface<std::string> {
 protected:
  std::vector<std::string> ExtraEnvironment() const override {
    if (GetParam() == "SoundDriver") return {"SDL_AUDIODRIVER=no-such-driver"};
    // ALSA starts, but the device it is told to open is not there.
    if (GetParam() == "SoundDevice") return {"SDL_AUDIODRIVER=alsa", "AUDIODEV=zb-no-such-device"};
    return {"FONTCONFIG_FILE=" + LatinOnlyFontConfig()};
  }

  // A font configuration with only the directory of the face fontconfig picks
  // for Latin text, written next to the test's other files.
  static std::string LatinOnlyFontConfig() {
    static const std::string path = [] {
      TProcess match({"fc-match", "-f", "%{file}", "sans:lang=en"}, {});
      match.Wait(kDeadline);
      const std::string file = match.Output();
      const std::string dir = file.substr(0, file.rfind('/'));
      // fontconfig looks for a relative name among its own directories.
      char cwd[4096] = "";
      if (getcwd(cwd, sizeof cwd) == nullptr) return std::string();
      const std::string conf = std::string(cwd) + "/e2e-latin-fonts.conf";
      std::FILE* f = std::fopen(conf.c_str(), "w");
      if (f != nullptr) {
        std::fprintf(f,
                     "<?xml version=\"1.0\"?>\n<fontconfig><dir>%s</dir>"
                     "<cachedir>%s/e2e-latin-fonts-cache</cachedir></fontconfig>\n",
                     dir.c_str(), cwd);
        std::fclose(f);
      }
      return conf;
    }();
    return path;
  }
};

TEST_P(Without, TheGameStillRunsAndEnds) {
  if (GetParam() == "JapaneseFont") {
    TProcess japanese({"fc-list", ":lang=ja", "family"}, ExtraEnvironment());
    ASSERT_TRUE(japanese.Wait(kDeadline).has_value());
    ASSERT_EQ(japanese.Output(), "") << "the test's font set still has a Japanese face";
  }
  const TPixelSurface started = ExpectedScreen(StartFromMenu);
  Focus();
  Key("F9");
  EXPECT_TRUE(Shows(started, kStillBands));
  const std::string no_device = "zorumi-block: no sound device: the game plays without sound\n";
  if (GetParam() != "JapaneseFont") {
    // The ball comes down onto the bar: a sound, which no device plays.
    EXPECT_TRUE(WaitUntil([&] { return game_->Errors() == no_device; }, kDeadline))
        << game_->Errors();
  }
  Key("alt+g");
  KeyThatEndsTheProgram("x");
  const std::optional<int> code = game_->Wait(kDeadline);
  ASSERT_TRUE(code.has_value()) << "still running";
  EXPECT_EQ(*code, 0) << game_->Errors();
  // The silent driver's device is there: nothing to say. Without a device,
  // the one line and nothing of the sound library's own.
  EXPECT_EQ(game_->Errors(), GetParam() == "JapaneseFont" ? "" : no_device);
}

INSTANTIATE_TEST_SUITE_P(A, Without,
                         ::testing::Values("SoundDriver", "SoundDevice", "JapaneseFont"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

TEST(CommandLine, AnswersAndFailsWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int code;
    std::string out;
    std::string err;
  };
  const std::string usage =
      "usage: zorumi-block [--scale N] [--record FILE] [--play FILE] [--help | --version]\n";
  const std::string no_display = "zorumi-block: cannot open display (DISPLAY is not set)\n";
  const Case cases[] = {
      {{"--version"}, {}, 0, std::string("zorumi-block ") + ZB_VERSION + "\n", ""},
      {{"--fullscreen"}, {}, 2, "", usage},
      {{"a", "b"}, {}, 2, "", usage},
      {{"--help", "--version"}, {}, 2, "", usage},
      // --scale takes a whole number from 1 to 4, separate or after '='.
      {{"--scale"}, {}, 2, "", usage},
      {{"--scale", "0"}, {}, 2, "", usage},
      {{"--scale", "5"}, {}, 2, "", usage},
      {{"--scale", "1.5"}, {}, 2, "", usage},
      {{"--scale="}, {}, 2, "", usage},
      {{"--scale", "2", "--scale"}, {}, 2, "", usage},
      {{"--scale", "2", "x"}, {}, 2, "", usage},
      {{"--scale", "4"}, {"DISPLAY="}, 1, "", no_display},  // accepted: on to the display
      {{"--scale=1"}, {"DISPLAY="}, 1, "", no_display},
      {{}, {"DISPLAY=:65000"}, 1, "", "zorumi-block: cannot open display :65000\n"},
      {{}, {"DISPLAY="}, 1, "", no_display},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{ZB_PROGRAM};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    TProcess p(argv, c.env);
    const std::optional<int> code = p.Wait(kDeadline);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, c.code) << c.err;
    EXPECT_EQ(p.Output(), c.out);
    EXPECT_EQ(p.Errors(), c.err);
  }
  // The help: the usage line, then the options, the keys and the pad's mapping.
  TProcess help({ZB_PROGRAM, "--help"}, {});
  ASSERT_EQ(help.Wait(kDeadline), 0);
  const std::string text = help.Output();
  EXPECT_EQ(text.substr(0, usage.size()), usage);
  for (const char* words : {"--scale N", "GDK_SCALE", "Xft.dpi", "F11", "F9", "Gamepad",
                            "left stick", "Start", "A presses"})
    EXPECT_NE(text.find(words), std::string::npos) << words;
  EXPECT_EQ(help.Errors(), "");
}

}  // namespace
}  // namespace zb::e2e
