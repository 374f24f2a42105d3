// The real program on a private X server, driven with xdotool and checked on
// the screen's pixels against the same game run headless: title, starting,
// the bar under held arrows, hover faces, game over and continue, leaving the
// program, focus, and repaints after another window uncovers the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ImageList.h"
#include "tests/e2e/Process.h"
#include "tests/e2e/Reference.h"
#include "tests/e2e/XSession.h"

namespace zb::e2e {
namespace {

using namespace std::chrono_literals;

constexpr int kMenuBarHeight = 25;
constexpr int kBarTop = 390;     // the bar pictures' top row in the client area
constexpr auto kDeadline = 15s;  // generous: a loaded two-core machine

// Rows of the client area that stay still from a serve until the ball has
// moved for a while; the bar's band is left out where its picture may differ.
const std::vector<TRect> kStillBands = {Rect(0, 0, 500, 390), Rect(0, 455, 500, 500)};
const std::vector<TRect> kAllButTheBar = {Rect(0, 0, 500, 390), Rect(0, 445, 500, 500)};
const std::vector<TRect> kWhole = {Rect(0, 0, 500, 500)};
const TRect kStartButton = Rect(150, 280, 350, 320);
const TRect kContinueButton = Rect(150, 330, 350, 370);

// The first pixel where `shown` differs from `expected` within `areas`, as text.
std::string FirstDifference(const TPixelSurface& shown, const TPixelSurface& expected,
                            const std::vector<TRect>& areas) {
  for (const TRect& a : areas) {
    for (int y = a.Top; y < a.Bottom; ++y) {
      for (int x = a.Left; x < a.Right; ++x) {
        if (shown.At(x, y) != expected.At(x, y)) {
          std::ostringstream s;
          s << "at (" << x << ", " << y << ") the screen shows " << std::hex << shown.At(x, y)
            << ", expected " << expected.At(x, y);
          return s.str();
        }
      }
    }
  }
  return {};
}

// Writes `surface` as a binary PPM file, for looking at a failure.
void WritePpm(const std::string& path, const TPixelSurface& surface) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  std::fprintf(f, "P6\n%d %d\n255\n", surface.Width(), surface.Height());
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) {
      const TColor c = surface.At(x, y);
      const unsigned char rgb[3] = {static_cast<unsigned char>(GetRValue(c)),
                                    static_cast<unsigned char>(GetGValue(c)),
                                    static_cast<unsigned char>(GetBValue(c))};
      std::fwrite(rgb, 1, 3, f);
    }
  std::fclose(f);
}

// The real program in its own X server, waiting on the title screen.
class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<TXServer>();
    x_ = std::make_unique<TXClient>(server_->Name());
    if (WithWindowManager()) {
      window_manager_ =
          std::make_unique<TProcess>(std::vector<std::string>{"openbox"},
                                     std::vector<std::string>{"DISPLAY=" + server_->Name()});
      ASSERT_TRUE(WaitUntil([this] { return x_->WindowManagerRunning(); }, kDeadline))
          << "openbox did not start: " << window_manager_->Errors();
    }
    std::vector<std::string> env{"DISPLAY=" + server_->Name(), "SDL_AUDIODRIVER=dummy"};
    for (const std::string& e : ExtraEnvironment()) env.push_back(e);
    game_ = std::make_unique<TProcess>(std::vector<std::string>{ZB_PROGRAM}, env);
    WaitUntil(
        [this] {
          window_ = x_->FindWindow("zorumi-block");
          return window_ != 0 || !game_->Running();
        },
        kDeadline);
    ASSERT_NE(window_, 0u) << "no window; the program said: " << game_->Errors()
                           << "; the windows: " << WindowTree();
    frame_ = x_->Geometry(window_);
    client_ = Bounds(frame_.Left, frame_.Top + kMenuBarHeight, 500, 500);
    ASSERT_TRUE(Shows(ExpectedScreen([](TReferenceGame&) {}), kWhole));
  }

  void TearDown() override {
    game_.reset();
    window_manager_.reset();
    x_.reset();
    server_.reset();
  }

  // The server's window tree as xwininfo shows it, for a failure message.
  std::string WindowTree() {
    TProcess tree({"xwininfo", "-root", "-tree"}, {"DISPLAY=" + server_->Name()});
    tree.Wait(kDeadline);
    return tree.Output();
  }

  // Whether a window manager frames the window.
  virtual bool WithWindowManager() const { return false; }
  // Settings for the program beyond the display and the silent sound driver.
  virtual std::vector<std::string> ExtraEnvironment() const { return {}; }

  TPixelSurface Screen() { return x_->Capture(client_); }

  // Waits until the client area shows `expected` within `areas`.
  ::testing::AssertionResult Shows(const TPixelSurface& expected, const std::vector<TRect>& areas,
                                   std::chrono::milliseconds timeout = kDeadline) {
    std::string first, difference;
    TPixelSurface screen;
    const bool shown = WaitUntil(
        [&] {
          screen = Screen();
          difference = FirstDifference(screen, expected, areas);
          if (first.empty()) first = difference;
          return difference.empty();
        },
        timeout);
    if (shown) return ::testing::AssertionSuccess();
    // The screens are kept beside the test for a look at what went wrong.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string base = "e2e-failure-" + name;
    for (char& c : base)
      if (c == '/') c = '-';
    WritePpm(base + "-screen.ppm", screen);
    WritePpm(base + "-expected.ppm", expected);
    return ::testing::AssertionFailure()
           << "first " << first << "; last " << difference << " (screens in " << base << "-*.ppm)";
  }

  std::string Id() const { return std::to_string(window_); }
  void Focus() { ASSERT_TRUE(x_->Xdotool({"windowfocus", "--sync", Id()})); }
  // A key whose effect ends the program: the window may be gone before xdotool
  // sends the key's release, which it reports as an error. What counts is the
  // exit, which the caller checks.
  void KeyThatEndsTheProgram(const std::string& keys) {
    x_->Xdotool({"key", "--window", Id(), keys});
  }
  void Key(const std::string& keys) {
    ASSERT_TRUE(x_->Xdotool({"key", "--window", Id(), keys})) << x_->LastError();
  }
  // Held keys go through the server's real keyboard (the game polls its state).
  void Hold(const std::string& key) { ASSERT_TRUE(x_->Xdotool({"keydown", key})); }
  void Release(const std::string& key) { ASSERT_TRUE(x_->Xdotool({"keyup", key})); }
  void MoveTo(int cx, int cy) {
    ASSERT_TRUE(x_->Xdotool(
        {"mousemove", std::to_string(client_.Left + cx), std::to_string(client_.Top + cy)}));
  }
  void ClickAt(int cx, int cy) {
    MoveTo(cx, cy);
    ASSERT_TRUE(x_->Xdotool({"click", "1"}));
  }
  // Opens "ゲーム(&G)" with the mouse and clicks entry `index` of its two.
  void PickFromMenuWithMouse(int index) {
    ASSERT_TRUE(x_->Xdotool({"mousemove", std::to_string(frame_.Left + 30),
                             std::to_string(frame_.Top + kMenuBarHeight / 2), "click", "1"}));
    TRect popup;
    ASSERT_TRUE(WaitUntil(
        [&] {
          for (const TRect& r : x_->TopLevelWindows())
            if (r.Top >= client_.Top - 2 && r.Top <= client_.Top + 4 && r.Height() > 20) popup = r;
          return !popup.IsEmpty();
        },
        kDeadline))
        << "the menu did not open";
    const int y = popup.Top + popup.Height() * (2 * index + 1) / 4;
    ASSERT_TRUE(x_->Xdotool(
        {"mousemove", std::to_string(popup.Left + 20), std::to_string(y), "click", "1"}));
  }

  // Where the bar is: the left edge at which one of the bar pictures shows
  // with every opaque pixel on the screen; -1 while none does (the ball over it).
  int BarLeft() {
    const TPixelSurface band = x_->Capture(Bounds(client_.Left, client_.Top + kBarTop, 500, 55));
    const TImageList& bars = *reference_.Game().BarImageList;
    for (int left = 0; left + bars.Width() <= 500; ++left) {
      for (int picture = 0; picture < bars.Count(); ++picture) {
        const TColor* colour = bars.PictureColour(picture);
        const std::uint8_t* opaque = bars.PictureOpaque(picture);
        bool shown = true;
        for (int y = 0; shown && y < bars.Height(); ++y)
          for (int x = 0; shown && x < bars.Width(); ++x) {
            const int i = y * bars.Width() + x;
            shown = opaque[i] == 0 || band.At(left + x, y) == colour[i];
          }
        if (shown) return left;
      }
    }
    return -1;
  }
  bool BarAt(int left) { return BarLeft() == left; }

  std::unique_ptr<TXServer> server_;
  std::unique_ptr<TXClient> x_;
  std::unique_ptr<TProcess> window_manager_;
  std::unique_ptr<TProcess> game_;
  TWindowId window_ = 0;
  TRect frame_;
  TRect client_;
  TReferenceGame reference_;  // the pictures the window draws with
};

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
  MoveTo(250, 300);
  ASSERT_TRUE(Shows(ExpectedScreen([](TReferenceGame& h) { h.Game().MouseMove(0, 250, 300); }),
                    {kStartButton}));
  {
    // Another window over the top left of the title, away from the button.
    TProcess cover(
        {"xmessage", "-geometry",
         "200x100+" + std::to_string(client_.Left + 20) + "+" + std::to_string(client_.Top + 20),
         "cover"},
        {"DISPLAY=" + server_->Name()});
    ASSERT_TRUE(WaitUntil([&] { return x_->FindWindow("Xmessage") != 0; }, kDeadline));
  }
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

TEST_F(WithSoundOnDisk, TheDevicePlaysSilenceThenTheGamesSounds) {
  // The device opens once the title shows and plays silence.
  ASSERT_TRUE(WaitUntil([] { return Heard().first > 8192; }, kDeadline)) << game_->Errors();
  EXPECT_FALSE(Heard().second);
  Focus();
  Key("F9");
  // The served ball comes down onto the bar and bounces: its sound is played.
  EXPECT_TRUE(WaitUntil([] { return Heard().second; }, kDeadline));
}

// Under a window manager the window has a frame, and the serve centres the bar
// on the window's outer width, frame included.
class UnderAWindowManager : public GameWindow {
 protected:
  bool WithWindowManager() const override { return true; }
};

TEST_F(UnderAWindowManager, ServesTheBarByTheFramedWidth) {
  TXClient::TFrameExtents extents;
  ASSERT_TRUE(WaitUntil(
      [&] {
        extents = x_->FrameExtents(window_);
        return extents.Left + extents.Right > 0;
      },
      kDeadline));
  const int outer_width = extents.Left + 500 + extents.Right;
  ASSERT_GT(outer_width, 500);
  const TPixelSurface started = ExpectedScreen(StartFromMenu, outer_width);
  Focus();
  Key("F9");
  EXPECT_TRUE(Shows(started, kStillBands));
  const int bar_left = (outer_width - 80) / 2;
  EXPECT_TRUE(WaitUntil([&] { return BarAt(bar_left); }, kDeadline))
      << BarLeft() << " for a window " << outer_width << " wide";
}

// A machine without a sound device, or without any Japanese face: the game
// runs all the same (silent, and with the menu in a face that lacks its
// characters), and leaves cleanly.
class Without : public GameWindow, public ::testing::WithParamInterface<std::string> {
 protected:
  std::vector<std::string> ExtraEnvironment() const override {
    if (GetParam() == "SoundDevice") return {"SDL_AUDIODRIVER=no-such-driver"};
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
  Key("alt+g");
  KeyThatEndsTheProgram("x");
  const std::optional<int> code = game_->Wait(kDeadline);
  ASSERT_TRUE(code.has_value()) << "still running";
  EXPECT_EQ(*code, 0) << game_->Errors();
}

INSTANTIATE_TEST_SUITE_P(A, Without, ::testing::Values("SoundDevice", "JapaneseFont"),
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
  const std::string usage = "usage: zorumi-block [--help | --version]\n";
  const Case cases[] = {
      {{"--version"}, {}, 0, std::string("zorumi-block ") + ZB_VERSION + "\n", ""},
      {{"--help"}, {}, 0, usage, ""},
      {{"--fullscreen"}, {}, 2, "", usage},
      {{"a", "b"}, {}, 2, "", usage},
      {{}, {"DISPLAY=:65000"}, 1, "", "zorumi-block: cannot open display :65000\n"},
      {{}, {"DISPLAY="}, 1, "", "zorumi-block: cannot open display (DISPLAY is not set)\n"},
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
}

}  // namespace
}  // namespace zb::e2e
