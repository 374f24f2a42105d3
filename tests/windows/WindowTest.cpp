// zorumi-block.exe under Wine, driven with xdotool and checked on the screen's
// pixels: the caption, the icon and the title exactly as the native replay
// tool draws it; the native menu bar in Japanese; starting by F9, by the
// Start picture and by the menu's keys; the bar under held arrows; leaving by
// the menu and by the close button; the window at the monitor's scale and at
// --scale, and filling the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestFiles.h"
#include "tests/windows/WineWindow.h"

namespace zb::wine {
namespace {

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

// The glyphs of the text at the left of a strip of the screen: each run of
// columns holding a pixel unlike the strip's background, as its pixels.
std::vector<std::string> GlyphsFromTheLeft(const TPixelSurface& strip) {
  const TColor background = strip.At(strip.Width() - 1, 0);
  std::vector<std::string> glyphs;
  std::string glyph;
  for (int x = 0; x < strip.Width(); ++x) {
    std::string column;
    bool ink = false;
    for (int y = 0; y < strip.Height(); ++y) {
      const bool dark = strip.At(x, y) != background;
      ink = ink || dark;
      column += dark ? '#' : '.';
    }
    if (ink) {
      glyph += column + '|';
    } else if (!glyph.empty()) {
      glyphs.push_back(glyph);
      glyph.clear();
    }
  }
  return glyphs;
}

TEST_F(WineWindow, ShowsTheCaptionIconAndTheTitleAsTheNativeReplayDrawsIt) {
  EXPECT_EQ(x_->Title(window_), "ゾルミちゃんブロック");
  EXPECT_EQ(frame_.Width(), 500);
  // Without a window manager the window sits where the form says, its frame
  // around the client area (undrawn).
  EXPECT_GT(frame_.Left, kFormLeft);
  EXPECT_GT(frame_.Top, kFormTop);
  // The program's icon, which the window shows in the taskbar.
  const auto [icon_width, icon_height] = x_->IconSize(window_);
  EXPECT_GE(icon_width, 16);
  EXPECT_EQ(icon_width, icon_height);

  test::ScratchDir dir;
  const std::string shot = (dir / "title.ppm").string();
  std::ofstream(dir / "title.replay") << "# the title, as the window first shows it\n";
  const TRun replay = RunNative(
      {NativeTool("zorumi-replay"), "--screenshot", shot, (dir / "title.replay").string()});
  ASSERT_EQ(replay.Code, 0) << replay.Err;
  const TPixelSurface title = ReadPpm(shot);
  ASSERT_EQ(title.Width(), 500);
  EXPECT_EQ(e2e::FirstDifference(Screen(), title, kWhole), "");
}

// The processor time a process has used so far (user and system), in seconds.
double ProcessorSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));  // after the name
  std::vector<std::string> values;
  for (std::string v; fields >> v;) values.push_back(v);
  if (values.size() < 13) return -1;
  // From the state (field 3) on: utime is field 14, stime field 15.
  return (std::stod(values[11]) + std::stod(values[12])) /
         static_cast<double>(sysconf(_SC_CLK_TCK));
}

class Paced : public WineWindow {
 protected:
  std::vector<std::string> ExtraEnvironment() const override { return {"ZB_FRAME_LOG=" + Log()}; }
  std::string Log() const { return (dir_ / "frames.txt").string(); }
  // The frames' times logged so far, in microseconds.
  std::vector<long long> Frames() const {
    std::ifstream in(Log());
    std::vector<long long> times;
    for (long long t; in >> t;) times.push_back(t);
    return times;
  }
  test::ScratchDir dir_;
};

TEST_F(Paced, WaitsForMessagesOnTheTitleAndStepsAFrameEvery12Milliseconds) {
  // The share of one processor the program uses while `wait` runs.
  auto processor_share = [this](const std::function<void()>& wait) {
    const double before = ProcessorSeconds(game_->Pid());
    const auto start = std::chrono::steady_clock::now();
    wait();
    const double used = ProcessorSeconds(game_->Pid()) - before;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(before, 0) << "no processor times for the program";
    return used / elapsed.count();
  };
  // On the title no idle handler runs: the program sleeps until a message
  // comes, two seconds for a small part of that in processor time (a loop
  // that never slept would use all of it).
  EXPECT_LT(processor_share([] { std::this_thread::sleep_for(2s); }), 0.25);

  // Playing, the game steps a frame once its 12 ms have passed, and the
  // program sleeps in between: the frames come 12 to 13 ms apart, for a small
  // part of the processor.
  Focus();
  Key("F9");
  std::vector<long long> frames;
  EXPECT_LT(processor_share([&] {
              ASSERT_TRUE(WaitUntil([&] { return (frames = Frames()).size() > 200; }, kDeadline));
            }),
            0.5);
  ASSERT_GT(frames.size(), 200u);
  std::vector<long long> intervals;
  for (std::size_t i = 1; i < frames.size(); ++i) intervals.push_back(frames[i] - frames[i - 1]);
  std::nth_element(intervals.begin(), intervals.begin() + intervals.size() / 2, intervals.end());
  const long long median = intervals[intervals.size() / 2];
  EXPECT_GE(median, 11500);
  EXPECT_LE(median, 13500);
}

TEST_F(WineWindow, TheMenuBarShowsTheGameMenuInJapanese) {
  // ゲーム(G): three Japanese characters, drawn as three different glyphs
  // (a face without them would draw the same empty box three times), then
  // the mnemonic in brackets.
  const TRect bar = MenuBar();
  ASSERT_GE(bar.Height(), 10);
  const std::vector<std::string> glyphs = GlyphsFromTheLeft(x_->Capture(bar));
  ASSERT_GE(glyphs.size(), 3u);
  EXPECT_EQ(std::set<std::string>(glyphs.begin(), glyphs.begin() + 3).size(), 3u);
}

enum class StartBy { F9, StartPicture, MenuKeys };

class Starting : public WineWindow, public ::testing::WithParamInterface<StartBy> {};

TEST_P(Starting, BeginsStageOne) {
  // Expectations are made before acting: the served ball waits only so long.
  const TPixelSurface started = Expected(e2e::StartFromMenu);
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
  }
  EXPECT_TRUE(Shows(started, kStillBands));
  EXPECT_TRUE(WaitUntil([this] { return BarAt(ServedBar()); }, kDeadline)) << BarLeft();
}

std::string StartName(const ::testing::TestParamInfo<StartBy>& info) {
  const char* names[] = {"F9", "StartPicture", "MenuKeys"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, Starting,
                         ::testing::Values(StartBy::F9, StartBy::StartPicture, StartBy::MenuKeys),
                         StartName);

TEST_F(WineWindow, HeldArrowsMoveTheBarToEachWall) {
  Focus();
  Key("F9");
  ASSERT_TRUE(WaitUntil([this] { return BarAt(ServedBar()); }, kDeadline)) << BarLeft();
  Hold("Right");
  EXPECT_TRUE(WaitUntil([this] { return BarAt(420); }, kDeadline)) << BarLeft();
  Release("Right");
  Hold("Left");
  EXPECT_TRUE(WaitUntil([this] { return BarAt(0); }, kDeadline)) << BarLeft();
  Release("Left");
}

enum class LeaveBy { MenuKeys, CloseButton };

class Leaving : public WineWindow, public ::testing::WithParamInterface<LeaveBy> {};

TEST_P(Leaving, EndsTheProgramCleanly) {
  const TPixelSurface started = Expected(e2e::StartFromMenu);
  Focus();
  Key("F9");  // leaving in the middle of a game
  ASSERT_TRUE(Shows(started, kStillBands));
  switch (GetParam()) {
    case LeaveBy::MenuKeys:
      Key("alt+g");
      KeyThatEndsTheProgram("x");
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
  const char* names[] = {"MenuKeys", "CloseButton"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, Leaving, ::testing::Values(LeaveBy::MenuKeys, LeaveBy::CloseButton),
                         LeaveName);

// The window at the scale the monitor's DPI asks for (Wine reports the
// desktop's LogPixels), and at the one --scale asks for.
struct TScaleCase {
  const char* Name;
  int Dpi;  // 0: Wine's own, 96
  std::vector<std::string> Arguments;
  int Scale;
};

class AtAScale : public WineWindow, public ::testing::WithParamInterface<TScaleCase> {
 protected:
  void SetUp() override {
    if (GetParam().Dpi != 0) {
      ASSERT_TRUE(SetDpi(GetParam().Dpi));
    }
    StartGame(GetParam().Arguments);
  }
  void TearDown() override {
    WineWindow::TearDown();
    if (GetParam().Dpi != 0) {
      EXPECT_TRUE(SetDpi(96));
    }
  }
  static bool SetDpi(int dpi) {
    return TWine::Get().Reg({"add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                             "REG_DWORD", "/d", std::to_string(dpi), "/f"});
  }
};

TEST_P(AtAScale, ShowsEachGamePixelAsAWholeSquare) {
  EXPECT_EQ(scale_, GetParam().Scale);
  EXPECT_EQ(frame_.Width(), 500 * GetParam().Scale);
  EXPECT_TRUE(Shows(Expected([](TReferenceGame&) {}), kWhole));
  // The pointer maps back to game pixels: the Start picture lights up.
  MoveTo(250, 300);
  EXPECT_TRUE(
      Shows(Expected([](TReferenceGame& h) { h.Game().MouseMove(0, 250, 300); }), {kStartButton}));
}

INSTANTIATE_TEST_SUITE_P(
    Scales, AtAScale,
    ::testing::Values(TScaleCase{"MonitorAt200Percent", 192, {}, 2},
                      TScaleCase{"MonitorAt150PercentRoundsDown", 144, {}, 1},
                      TScaleCase{"AskedForOnTheCommandLine", 0, {"--scale", "2"}, 2}),
    [](const ::testing::TestParamInfo<TScaleCase>& info) { return info.param.Name; });

TEST_F(WineWindow, F11FillsTheScreenAtTheLargestScaleAndBack) {
  Focus();
  Key("F11");
  // 2048 by 1536 less the menu bar: three times the playfield, centred on black.
  constexpr int kFull = 3;
  TRect screen;
  ASSERT_TRUE(WaitUntil(
      [&] {
        screen = x_->Geometry(window_);
        return screen.Width() == 2048;
      },
      kDeadline));
  const int room = screen.Height() - MenuBar().Height();
  const TRect field =
      Bounds((2048 - 500 * kFull) / 2, screen.Top + MenuBar().Height() + (room - 500 * kFull) / 2,
             500 * kFull, 500 * kFull);
  PlaceClient(field, kFull);
  EXPECT_TRUE(Shows(Expected([](TReferenceGame&) {}), kWhole));
  EXPECT_EQ(x_->Capture(Bounds(field.Left - 1, field.Top, 1, 1)).At(0, 0), clBlack);

  Key("F11");
  ASSERT_TRUE(WaitUntil([&] { return x_->Geometry(window_).Width() == 500; }, kDeadline));
  frame_ = x_->Geometry(window_);
  PlaceClient(Bounds(frame_.Left, frame_.Bottom - 500, 500, 500), 1);
  EXPECT_TRUE(Shows(Expected([](TReferenceGame&) {}), kWhole));
}

}  // namespace
}  // namespace zb::wine
