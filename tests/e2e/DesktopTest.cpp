// The window on today's desktops, on a large private screen: the playfield
// enlarged by whole pixels (the picture, clicks and held keys at that scale),
// the scale taken from the desktop, F11 filling the screen and back under a
// window manager, and the game playing the same at every scale.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/GameWindow.h"

namespace zb::e2e {
namespace {

// The lines of a file written so far.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A field "name=value" of a trace line as a number.
int Field(const std::string& line, const std::string& name) {
  const std::string key = " " + name + "=";
  const std::size_t at = (" " + line).find(key);
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() - 1);
}

// A file next to the test's other files.
std::string HerePath(const std::string& name) {
  char cwd[4096] = "";
  return std::string(getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".") + "/" + name;
}

// Scale 2 on a screen with room for it; the game's state after every frame is logged.
class AtScaleTwo : public GameWindow {
 protected:
  std::vector<std::string> Arguments() const override { return {"--scale", "2"}; }
  std::pair<int, int> ScreenSize() const override { return {2400, 1500}; }
  int Scale() const override { return 2; }
  std::vector<std::string> ExtraEnvironment() const override {
    return {"ZB_STATE_LOG=" + StateLog()};
  }
  // One log a test: the tests may run side by side in the same folder.
  static std::string StateLog() {
    return HerePath(std::string("e2e-state-") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
  }
  void SetUp() override {
    std::remove(StateLog().c_str());
    GameWindow::SetUp();
  }
};

TEST_F(AtScaleTwo, ShowsTheScaleOneTitleEnlargedPixelForPixel) {
  EXPECT_EQ(frame_.Width(), 1000);
  EXPECT_EQ(frame_.Height(), 1050);
  EXPECT_TRUE(x_->FixedSize(window_, 1000, 1050));
  const TPixelSurface enlarged = Screen();
  ASSERT_EQ(CloseProgram(), 0);
  // The same program at scale 1 on the same screen, as the player saw it.
  StartProgram({"--scale", "1"}, {}, 1);
  ASSERT_TRUE(Shows(ExpectedScreen([](TReferenceGame&) {}), kWhole));
  const TPixelSurface title = Screen();
  EXPECT_EQ(FirstDifference(enlarged, title, kWhole, 2), "");
}

TEST_F(AtScaleTwo, AClickOnTheEnlargedStartStartsStageOne) {
  const TPixelSurface started = ExpectedScreen(StartFromMenu);
  // Window pixel (701, 621) of the client area is game pixel (350, 310), inside
  // the Start button's area near its corner; unscaled it would miss the playfield.
  ASSERT_TRUE(x_->Xdotool({"mousemove", std::to_string(client_.Left + 701),
                           std::to_string(client_.Top + 621), "click", "1"}));
  EXPECT_TRUE(Shows(started, kStillBands));
  EXPECT_TRUE(WaitUntil([this] { return BarAt(210); }, kDeadline)) << BarLeft();
}

TEST_F(AtScaleTwo, HeldArrowsMoveTheBarAndAHeldKeyNeverReadsUp) {
  Focus();
  Key("F9");
  ASSERT_TRUE(WaitUntil([this] { return BarAt(210); }, kDeadline));
  // Held past the keyboard's repeat delay, so that it repeats all the while.
  constexpr std::size_t kHeldFrames = 120;
  Hold("Right");
  std::size_t moved_at = 0;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::vector<std::string> lines = Lines(StateLog());
        for (std::size_t i = 0; moved_at == 0 && i < lines.size(); ++i)
          if (Field(lines[i], "bar") > 210) moved_at = i;
        return moved_at > 0 && lines.size() > moved_at + kHeldFrames;
      },
      kDeadline));
  EXPECT_TRUE(BarAt(420)) << BarLeft();
  Release("Right");
  Hold("Left");
  EXPECT_TRUE(WaitUntil([this] { return BarAt(0); }, kDeadline)) << BarLeft();
  Release("Left");

  // The game counts the frames an arrow is held (1 to 10, over and over): it
  // read the key down in every frame of the hold, repeats and all.
  const std::vector<std::string> lines = Lines(StateLog());
  ASSERT_GT(lines.size(), moved_at + kHeldFrames);
  for (std::size_t i = moved_at + 1; i <= moved_at + kHeldFrames; ++i)
    ASSERT_EQ(Field(lines[i], "rs"), Field(lines[i - 1], "rs") % 10 + 1)
        << "frame " << i - moved_at << " of the hold read the key up: " << lines[i];
}

TEST_F(AtScaleTwo, UncoveringRepaintsEveryGamePixelTouched) {
  // Another window whose edges cut game pixels in half: window pixels 41 to
  // 240 and 41 to 140 of the client area, game pixels 20 to 120 and 20 to 70.
  HighlightThenCoverAndUncover(41, 41);
  // Uncovered: the form repaints those game pixels whole (the Start button's
  // highlight goes, as at scale 1), and nothing of the other window stays.
  EXPECT_TRUE(Shows(ExpectedScreen([](TReferenceGame& h) {
                      h.Game().MouseMove(0, 250, 300);
                      h.Repaint(Rect(20, 20, 121, 71));
                    }),
                    kWhole));
}

// An X server without shared memory (a remote display, say): the pixels go
// through the connection, and the game looks and plays the same.
class WithoutSharedMemory : public AtScaleTwo {
 protected:
  std::vector<std::string> ServerOptions() const override { return {"-extension", "MIT-SHM"}; }
};

TEST_F(WithoutSharedMemory, TheEnlargedGameShowsAndPlaysAllTheSame) {
  // SetUp has seen the title enlarged, pixel for pixel.
  const TPixelSurface started = ExpectedScreen(StartFromMenu);
  Focus();
  Key("F9");
  EXPECT_TRUE(Shows(started, kStillBands));
  ASSERT_TRUE(WaitUntil([this] { return BarAt(210); }, kDeadline));
  Hold("Right");
  EXPECT_TRUE(WaitUntil([this] { return BarAt(420); }, kDeadline)) << BarLeft();
  Release("Right");
}

// The default scale: the desktop's setting, as far as the screen has room.
class DefaultScale : public GameWindow {
 protected:
  std::pair<int, int> ScreenSize() const override { return {2400, 1500}; }
  void SetUp() override { StartServer(); }
};

TEST_F(DefaultScale, ComesFromGdkScaleElseXftDpiAndFitsTheScreen) {
  struct Case {
    std::string gdk_scale;  // empty: not set
    std::string resources;
    int scale;
  };
  const Case cases[] = {
      {"", "", 1},
      {"2", "", 2},
      {"", "Xft.dpi:\t192\n", 2},
      {"1", "Xft.dpi:\t192\n", 1},
      // 4 would make the window 2000 by 2100 on a screen 1500 high: 2 fits.
      {"4", "", 2},
  };
  const TPixelSurface title = ExpectedScreen([](TReferenceGame&) {});
  for (const Case& c : cases) {
    SCOPED_TRACE("GDK_SCALE=" + c.gdk_scale + " " + c.resources);
    x_->SetResources(c.resources);
    StartProgram({}, {"GDK_SCALE=" + c.gdk_scale}, c.scale);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(frame_.Width(), 500 * c.scale);
    EXPECT_EQ(frame_.Height(), 525 * c.scale);
    EXPECT_TRUE(Shows(title, kWhole));
    EXPECT_EQ(CloseProgram(), 0);
  }
}

// Under a window manager, on a screen where 2 is the largest whole scale
// that fits (500 by 525 into 2400 by 1500).
class FillingTheScreen : public GameWindow {
 protected:
  bool WithWindowManager() const override { return true; }
  std::vector<std::string> Arguments() const override { return {"--scale", "1"}; }
  std::pair<int, int> ScreenSize() const override { return {2400, 1500}; }

  static constexpr TRect kScreen = Rect(0, 0, 2400, 1500);
  // The playfield at scale 2, centred below the menu bar (50 high).
  static constexpr TRect kCentred = Rect(700, 275, 1700, 1275);

  // Presses F11 and waits until the window is `frame`.
  void ToggleTo(const TRect& frame) {
    Key("F11");
    TRect now;
    ASSERT_TRUE(WaitUntil([&] { return (now = x_->Geometry(window_)) == frame; }, kDeadline))
        << "the window is " << now.Width() << "x" << now.Height() << "+" << now.Left << "+"
        << now.Top;
  }
  // Whether every pixel of `area` on the screen is black.
  bool Black(const TRect& area) {
    const TPixelSurface shot = x_->Capture(area);
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x)
        if (shot.At(x, y) != clBlack) return false;
    return true;
  }
};

TEST_F(FillingTheScreen, F11FillsTheScreenAtTheLargestWholeScaleAndBack) {
  const int outer_width = FramedOuterWidth();
  ASSERT_GT(outer_width, 500);
  const TPixelSurface title = ExpectedScreen([](TReferenceGame&) {});
  const TRect windowed = frame_;
  Focus();
  ToggleTo(kScreen);
  PlaceClient(kCentred, 2);
  EXPECT_TRUE(Shows(title, kWhole));
  // Black all round the playfield; the menu bar across the top is not.
  EXPECT_TRUE(WaitUntil(
      [&] {
        return Black(Rect(0, 50, 700, 1500)) && Black(Rect(1700, 50, 2400, 1500)) &&
               Black(Rect(700, 50, 1700, 275)) && Black(Rect(700, 1275, 1700, 1500));
      },
      kDeadline));
  EXPECT_NE(x_->Capture(Rect(2000, 20, 2001, 21)).At(0, 0), clBlack);

  // Back: the window as it was, at scale 1, fixed in size again.
  ToggleTo(windowed);
  PlaceClient(ClientOf(windowed, 1), 1);
  EXPECT_TRUE(Shows(title, kWhole));
  EXPECT_TRUE(x_->FixedSize(window_, 500, 525));

  // Filling the screen again and starting: the serve puts the bar where the
  // window's outer width puts it, frame and all.
  ToggleTo(kScreen);
  PlaceClient(kCentred, 2);
  const TPixelSurface started = ExpectedScreen(StartFromMenu, outer_width);
  Focus();
  Key("F9");
  EXPECT_TRUE(Shows(started, kStillBands));
  EXPECT_TRUE(WaitUntil([&] { return BarAt((outer_width - 80) / 2); }, kDeadline)) << BarLeft();
}

// The game's state after every frame from a start at scales 1, 2 and 3, under
// a window manager (whose frame the serve counts once) on a screen with room.
class AtEveryScale : public GameWindow {
 protected:
  bool WithWindowManager() const override { return true; }
  std::pair<int, int> ScreenSize() const override { return {2400, 1800}; }
  void SetUp() override { StartServer(); }

  // The first `frames` state lines after a start from F9 at `scale`.
  std::vector<std::string> PlayFrom(int scale, std::size_t frames) {
    const std::string log = HerePath("e2e-state-at-" + std::to_string(scale) + ".log");
    std::remove(log.c_str());
    StartProgram({"--scale", std::to_string(scale)}, {"ZB_STATE_LOG=" + log}, scale);
    if (HasFatalFailure()) return {};
    EXPECT_TRUE(Shows(ExpectedScreen([](TReferenceGame&) {}), kWhole));
    EXPECT_GT(FramedOuterWidth(), 500);
    Focus();
    Key("F9");
    EXPECT_TRUE(WaitUntil([&] { return Lines(log).size() >= frames; }, kDeadline));
    EXPECT_EQ(CloseProgram(), 0);
    std::vector<std::string> lines = Lines(log);
    lines.resize(std::min(lines.size(), frames));
    // The tick differs from run to run; everything else is the game's.
    for (std::string& line : lines) {
      const std::size_t t = line.find(" t="), end = line.find(' ', t + 1);
      if (t != std::string::npos) line.erase(t, end - t);
    }
    return lines;
  }
};

TEST_F(AtEveryScale, TheGamePlaysTheSameAfterAServe) {
  // Past the serve's wait and well into the ball's flight.
  constexpr std::size_t kFrames = 100;
  const std::vector<std::string> at1 = PlayFrom(1, kFrames);
  ASSERT_EQ(at1.size(), kFrames);
  // The frame counted once: the bar served by the framed width at scale 1.
  const int bar = Field(at1.front(), "bar");
  EXPECT_GT(bar, 210);
  EXPECT_LT(bar, 260);
  for (int scale : {2, 3}) {
    const std::vector<std::string> at = PlayFrom(scale, kFrames);
    ASSERT_EQ(at.size(), kFrames) << "at scale " << scale;
    for (std::size_t frame = 0; frame < kFrames; ++frame)
      ASSERT_EQ(at[frame], at1[frame]) << "frame " << frame + 1 << " at scale " << scale;
  }
}

}  // namespace
}  // namespace zb::e2e
