// The page's session on the real stored form, with a clock the test moves and
// a view that keeps what the playfield shows: the first paint and every
// change composed exactly as the window composes them, by changed rectangles;
// frames paced by the page's timer, none while idle or while a menu is open;
// keys, focus, mouse, fingers, gamepads and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/MainForm.h"
#include "game/Tuning.h"
#include "platform/headless/RecordingWaveOutput.h"
#include "platform/web/KeyNames.h"
#include "platform/web/PageSession.h"
#include "replay/WindowPicture.h"

namespace zb {
namespace {

// The playfield as the page shows it, and what else the session asked of the page.
class TPlayfield final : public IPageView {
 public:
  TPlayfield() : Screen(500, 500, clBlack) {}
  void ShowPixels(int x, int y, int w, int h, const std::uint8_t* rgba) override {
    Uploads.push_back(Bounds(x, y, w, h));
    ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= Screen.Width() && y + h <= Screen.Height());
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        const std::uint8_t* p = rgba + (static_cast<std::size_t>(row) * w + col) * 4;
        ASSERT_EQ(p[3], 0xFF);
        Screen.At(x + col, y + row) = RGB(p[0], p[1], p[2]);
      }
  }
  void ShowMenu(const std::string& menu) override { Menu = menu; }
  void ShowEnded() override { ++Ended; }

  TPixelSurface Screen;
  std::vector<TRect> Uploads;
  std::string Menu;
  int Ended = 0;
};

class PageSession : public ::testing::Test {
 protected:
  static constexpr int kStartItem = 1;  // numbers of the stored form's menu items
  static constexpr int kExitItem = 2;

  // Moves the clock to when the page's timer goes off and runs it; false
  // when the page has no timer set.
  bool RunTimer() {
    const std::optional<std::int64_t> wait = session.Wait();
    if (!wait) return false;
    now += static_cast<double>(*wait) / 1000.0 + kTimerLateness;
    session.Frame();
    return true;
  }
  bool ShowsTheWindow() const {
    const TPixelSurface expected = ComposeWindow(*form);
    return std::equal(expected.Data(), expected.Data() + 500 * 500, view.Screen.Data());
  }
  bool Press(const char* code, int modifiers = 0) { return session.Key(code, true, modifiers); }
  void Release(const char* code) { session.Key(code, false, 0); }

  static constexpr double kTimerLateness = 0.3;  // a browser's timer fires a little late
  double now = 5000.25;
  TPageKeyboard keys;
  TPageClock clock{[this] { return now; }};
  TRecordingWaveOutput sounds;
  TApplication application{keys, clock, sounds};
  std::unique_ptr<TForm1> form = CreateMainForm(application);
  TPlayfield view;
  TPageSession session{*form, application, keys, clock, view, FramePeriod};
};

TEST_F(PageSession, StartPaintsTheWholeClientAreaAndRunsNoTimerOnTheTitle) {
  session.Start();
  ASSERT_EQ(view.Uploads.size(), 1u);
  EXPECT_EQ(view.Uploads[0], Rect(0, 0, 500, 500));
  EXPECT_TRUE(ShowsTheWindow());  // the title with the Start picture over it
  EXPECT_NE(view.Menu.find("\"shortcut\":\"F9\""), std::string::npos);
  EXPECT_FALSE(session.Wait().has_value());
}

TEST_F(PageSession, EveryChangeReachesThePlayfieldByChangedRectangles) {
  session.Start();
  std::mt19937 rng(20240611u);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* arrows[] = {"ArrowLeft", "ArrowRight"};
  std::vector<long> frame_areas;
  int games = 0;
  for (int step = 0; step < 6000; ++step) {
    if (!session.Wait()) {
      // Title or game over: hover the buttons, then start afresh or continue.
      session.MouseMove(0, 0, 250, 300);
      ASSERT_TRUE(ShowsTheWindow()) << "step " << step;
      session.MouseMove(0, 0, 250, 350);
      ASSERT_TRUE(ShowsTheWindow()) << "step " << step;
      session.MouseDown(0, kDomLeftButton, 0, 250, games++ % 2 == 0 ? 300 : 350);
    } else if (pick(0, 40) == 0) {
      const char* arrow = arrows[pick(0, 1)];
      if (pick(0, 1) == 0) {
        Press(arrow);
      } else {
        Release(arrow);
      }
    }
    view.Uploads.clear();
    RunTimer();
    long area = 0;
    for (const TRect& r : view.Uploads) area += static_cast<long>(r.Width()) * r.Height();
    if (!view.Uploads.empty()) frame_areas.push_back(area);
    if (step % 50 == 0 || !session.Wait()) {
      ASSERT_TRUE(ShowsTheWindow()) << "step " << step;
    }
  }
  EXPECT_TRUE(ShowsTheWindow());
  EXPECT_GE(games, 2);  // the script lost games and came back by both pictures
  // A usual frame puts a small part of the 250,000 pixels on the playfield.
  std::nth_element(frame_areas.begin(), frame_areas.begin() + frame_areas.size() / 2,
                   frame_areas.end());
  EXPECT_LT(frame_areas[frame_areas.size() / 2], 250000 / 20);
}

TEST_F(PageSession, TheTimerWakesOncePerFrameAndNotBeforeItIsDue) {
  session.Start();
  EXPECT_TRUE(Press("F9"));
  const std::optional<std::int64_t> wait = session.Wait();
  ASSERT_TRUE(wait.has_value());
  EXPECT_GT(*wait, 11000);  // a frame just ran: the next is a period away
  EXPECT_LE(*wait, 12000);
  // Woken early (a timer the browser ran ahead), it draws nothing and waits on.
  const std::uint64_t frames = session.Frames();
  now += 5;
  session.Frame();
  EXPECT_EQ(session.Frames(), frames);
  ASSERT_TRUE(session.Wait().has_value());
  EXPECT_LE(*session.Wait(), 7000);
  // On time, a frame; a hundred timers, a hundred frames.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(RunTimer());
  EXPECT_EQ(session.Frames(), frames + 100);
}

TEST_F(PageSession, AGameOverLeavesNoTimerRunning) {
  session.Start();
  Press("ArrowLeft");
  Press("F9");
  int timers = 0;
  while (RunTimer()) {
    ASSERT_LT(++timers, 20000) << "the game never ended";
  }
  EXPECT_EQ(form->GameOvers, 1);
  EXPECT_TRUE(form->GameStart1->Enabled());
  EXPECT_NE(view.Menu.find("\"ゲーム開始(\",\"key\":\"S\",\"after\":\")\",\"shortcut\":\"F9\","
                           "\"enabled\":true"),
            std::string::npos);
}

TEST_F(PageSession, AnOpenMenuPausesTheGame) {
  session.Start();
  Press("F9");
  session.SetMenuOpen(true);
  EXPECT_FALSE(session.Wait().has_value());
  const std::uint64_t frames = session.Frames();
  now += 500;
  session.Frame();  // a timer set before the menu opened
  EXPECT_EQ(session.Frames(), frames);
  session.SetMenuOpen(false);
  EXPECT_EQ(session.Frames(), frames + 1);  // one frame, no catching up
  EXPECT_TRUE(session.Wait().has_value());
}

TEST_F(PageSession, TheBarIsServedOnTheClientWidthAndMovesOnlyWithTheFocus) {
  session.Start();
  Press("F9");
  EXPECT_EQ(form->BarX, (500 - BarWidth) / 2);  // no window frame around the page
  Press("ArrowRight");
  for (int i = 0; i < 5; ++i) RunTimer();
  const int moved = form->BarX;
  EXPECT_GT(moved, (500 - BarWidth) / 2);
  // The focus goes to another window with the arrow still down: it counts as released.
  session.Focus(false);
  for (int i = 0; i < 20; ++i) RunTimer();
  EXPECT_EQ(form->BarX, moved);
  session.Focus(true);
  for (int i = 0; i < 20; ++i) RunTimer();
  EXPECT_EQ(form->BarX, moved);
}

TEST_F(PageSession, KeepsArrowsAndShortcutsFromTheBrowser) {
  session.Start();
  EXPECT_TRUE(Press("ArrowLeft"));
  EXPECT_TRUE(Press("ArrowDown"));
  EXPECT_FALSE(Press("KeyA"));
  EXPECT_FALSE(Press("KeyG", kShortCutAlt));  // menu mnemonics are the page script's
  EXPECT_FALSE(Press("F9", kShortCutCtrl));
  EXPECT_FALSE(Press("Unidentified"));
  EXPECT_FALSE(session.Wait().has_value());
  EXPECT_TRUE(Press("F9"));
  EXPECT_TRUE(session.Wait().has_value());
}

TEST_F(PageSession, AnyMouseButtonPressesThePictures) {
  session.Start();
  session.MouseDown(kDomSecondButton, kDomRightButton, 0, 250, 300);
  EXPECT_TRUE(session.Wait().has_value());
  EXPECT_EQ(form->Stage, 1);
}

TEST_F(PageSession, ExitEndsThePageForGood) {
  session.Start();
  Press("F9");
  for (int i = 0; i < 10; ++i) RunTimer();
  session.PickMenuItem(kExitItem);
  EXPECT_EQ(view.Ended, 1);
  EXPECT_FALSE(session.Wait().has_value());
  EXPECT_TRUE(session.Ended());
  const std::uint64_t frames = session.Frames();
  view.Uploads.clear();
  Press("F9");
  session.MouseDown(0, kDomLeftButton, 0, 250, 300);
  session.PickMenuItem(kStartItem);
  session.Frame();
  EXPECT_EQ(session.Frames(), frames);
  EXPECT_TRUE(view.Uploads.empty());
  EXPECT_FALSE(session.Wait().has_value());
}

// Fingers: a tap on a picture clicks it; during play the latest finger holds
// the arrow toward itself until the bar's centre is under it.
TEST_F(PageSession, FingersTapThePicturesAndSteerTheBarDuringPlay) {
  session.SteerBar([this] { return form->BarX + BarWidth / 2; }, BarStep / 2);
  session.Start();
  session.TouchStart(1, 250, 600, false);  // beside the playfield: no tap
  session.TouchEnd(1);
  EXPECT_EQ(form->Stage, 0);
  session.TouchStart(1, 250, 300, true);  // on Start
  EXPECT_EQ(form->Stage, 1);
  ASSERT_TRUE(session.Playing());
  auto centre = [this] { return form->BarX + BarWidth / 2; };
  // Runs frames until the bar rests (no arrow held); returns how many ran.
  auto rest = [&] {
    int frames = 0;
    while ((keys.GetKeyState(VK_LEFT) | keys.GetKeyState(VK_RIGHT)) != 0 && frames < 100) {
      RunTimer();
      ++frames;
    }
    return frames;
  };
  session.TouchMove(1, 330);
  EXPECT_GT(rest(), 10);
  EXPECT_LE(std::abs(centre() - 330), BarStep / 2);
  const int rested = form->BarX;
  for (int i = 0; i < 10; ++i) RunTimer();
  EXPECT_EQ(form->BarX, rested);  // it stays under the finger
  // A second finger steers; lifted, the first steers again.
  session.TouchStart(2, 150, 400, true);
  rest();
  EXPECT_LE(std::abs(centre() - 150), BarStep / 2);
  session.TouchEnd(2);
  rest();
  EXPECT_LE(std::abs(centre() - 330), BarStep / 2);
  // Lifting the last finger lets the arrow go at once, even mid-way.
  session.TouchMove(1, 100);
  RunTimer();
  EXPECT_NE(keys.GetKeyState(VK_LEFT), 0);
  session.TouchEnd(1);
  EXPECT_EQ(keys.GetKeyState(VK_LEFT), 0);
  const int lifted = form->BarX;
  for (int i = 0; i < 5; ++i) RunTimer();
  EXPECT_EQ(form->BarX, lifted);
}

// A pad as on the desktop: down points at Start, the press button presses it,
// left and right hold the arrows; nothing without the focus.
TEST_F(PageSession, APadPointsPressesAndSteers) {
  session.Start();
  session.Pad(TPadState{.Down = true});
  EXPECT_FALSE(form->Image2->Visible());  // the page has no focus yet
  session.Focus(true);
  session.Pad(TPadState{});
  session.Pad(TPadState{.Down = true});
  EXPECT_TRUE(form->Image2->Visible());  // Start's highlighted face
  EXPECT_TRUE(ShowsTheWindow());
  session.Pad(TPadState{});
  session.Pad(TPadState{.Press = true});
  EXPECT_EQ(form->Stage, 1);
  const int served = form->BarX;
  session.Pad(TPadState{.Right = true});
  for (int i = 0; i < 5; ++i) RunTimer();
  EXPECT_EQ(form->BarX, served + 5 * BarStep);
  session.Pad(TPadState{});
  for (int i = 0; i < 5; ++i) RunTimer();
  EXPECT_EQ(form->BarX, served + 5 * BarStep);
}

}  // namespace
}  // namespace zb
