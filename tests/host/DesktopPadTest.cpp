// The pad's state turned into the player's inputs: arrows held as long as the
// pad holds them, each press acting once and only with the focus, up and down
// walking the picture buttons, the press button clicking the one pointed at,
// and reads paced by whether a pad is connected.
#include "platform/services/DesktopPad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zb {
namespace {

// The window as the pad sees it, recording what reaches it.
struct FakeWindow {
  bool focused = true;
  bool left = false, right = false;
  std::vector<TRect> buttons;
  std::vector<std::string> log;

  TPadTargets Targets() {
    TPadTargets t;
    t.Focused = [this] { return focused; };
    t.Arrows = [this](bool l, bool r) {
      left = l;
      right = r;
    };
    t.Start = [this] { log.push_back("start"); };
    t.Buttons = [this] { return buttons; };
    t.Point = [this](TPoint p) { log.push_back("point " + Text(p)); };
    t.Click = [this](TPoint p) { log.push_back("click " + Text(p)); };
    return t;
  }
  static std::string Text(TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

// The game-over screen: Start above Continue, Start in its highlighted look
// (both looks of a button share its place).
const std::vector<TRect> kGameOver = {Rect(150, 330, 350, 370), Rect(150, 280, 350, 320),
                                      Rect(150, 280, 350, 320)};
using Log = std::vector<std::string>;

TPadState With(bool TPadState::*button) {
  TPadState s;
  s.*button = true;
  return s;
}

TEST(PadControl, ArrowsFollowThePadWhateverTheFocus) {
  FakeWindow w;
  TPadControl pad(w.Targets());
  pad.Update(With(&TPadState::Left));
  EXPECT_TRUE(w.left);
  EXPECT_FALSE(w.right);
  // The keyboard decides whether they count; the pad only tells what it holds.
  w.focused = false;
  pad.Update(With(&TPadState::Right));
  EXPECT_FALSE(w.left);
  EXPECT_TRUE(w.right);
  pad.Update(TPadState{});
  EXPECT_FALSE(w.right);
  EXPECT_TRUE(w.Take().empty());
}

TEST(PadControl, EachPressActsOnceAndOnlyWithTheFocus) {
  FakeWindow w;
  TPadControl pad(w.Targets());
  pad.Update(With(&TPadState::Start));
  pad.Update(With(&TPadState::Start));  // still held
  EXPECT_EQ(w.Take(), Log{"start"});
  pad.Update(TPadState{});
  pad.Update(With(&TPadState::Start));
  EXPECT_EQ(w.Take(), Log{"start"});
  // Pressed while another window has the focus: nothing, then or later.
  pad.Update(TPadState{});
  w.focused = false;
  pad.Update(With(&TPadState::Start));
  w.focused = true;
  pad.Update(With(&TPadState::Start));
  EXPECT_TRUE(w.Take().empty());
}

TEST(PadControl, UpAndDownPointAtTheButtonsAndPressClicksThePointedOne) {
  FakeWindow w;
  w.buttons = kGameOver;
  TPadControl pad(w.Targets());
  auto press = [&](bool TPadState::*button) {
    pad.Update(With(button));
    pad.Update(TPadState{});
  };
  press(&TPadState::Down);  // from none, down is the top button
  press(&TPadState::Down);
  press(&TPadState::Down);  // already the last: stays
  press(&TPadState::Press);
  EXPECT_EQ(w.Take(), (Log{"point 250,300", "point 250,350", "point 250,350", "click 250,350"}));
  press(&TPadState::Up);
  press(&TPadState::Up);
  press(&TPadState::Press);
  EXPECT_EQ(w.Take(), (Log{"point 250,300", "point 250,300", "click 250,300"}));
}

TEST(PadControl, FromNoneUpIsTheLastAndPressIsTheFirst) {
  FakeWindow w;
  w.buttons = kGameOver;
  {
    TPadControl pad(w.Targets());
    pad.Update(With(&TPadState::Up));
    EXPECT_EQ(w.Take(), Log{"point 250,350"});
  }
  TPadControl pad(w.Targets());
  pad.Update(With(&TPadState::Press));
  EXPECT_EQ(w.Take(), (Log{"point 250,300", "click 250,300"}));
}

TEST(PadControl, ButtonsGoneAndBackStartFromNone) {
  FakeWindow w;
  w.buttons = kGameOver;
  TPadControl pad(w.Targets());
  for (int i = 0; i < 2; ++i) {
    pad.Update(With(&TPadState::Down));
    pad.Update(TPadState{});
  }
  EXPECT_EQ(w.Take(), (Log{"point 250,300", "point 250,350"}));
  // Continue pressed by the mouse: a game runs, the buttons are hidden, and
  // pressing or pointing does nothing.
  w.buttons.clear();
  pad.Update(With(&TPadState::Press));
  pad.Update(TPadState{});
  pad.Update(With(&TPadState::Down));
  pad.Update(TPadState{});
  EXPECT_TRUE(w.Take().empty());
  // Lost again: nothing is highlighted, so a press goes to the top button,
  // not to where the pad pointed last.
  w.buttons = kGameOver;
  pad.Update(With(&TPadState::Press));
  EXPECT_EQ(w.Take(), (Log{"point 250,300", "click 250,300"}));
}

// Pads that can be plugged in: counts reads and returns a fixed state.
struct FakePads : IPadSource {
  int connected = 0;
  int reads = 0;
  TPadState state;
  TPadState Read() override {
    ++reads;
    return state;
  }
  int Connected() const override { return connected; }
};

TEST(PadControl, ReadsAtEveryWakeWithAPadAndOnceASecondWithout) {
  FakeWindow w;
  TPadControl pad(w.Targets());
  FakePads pads;
  std::int64_t now = 5'000'000;
  EXPECT_EQ(pad.Poll(pads, now), TPadControl::kHotplugMicroseconds);
  EXPECT_EQ(pad.Poll(pads, now + 12'000), TPadControl::kHotplugMicroseconds - 12'000);
  EXPECT_EQ(pads.reads, 1);
  // Plugged in: noticed at the next read, a second after the last.
  pads.connected = 1;
  pads.state.Right = true;
  now += TPadControl::kHotplugMicroseconds;
  EXPECT_EQ(pad.Poll(pads, now), TPadControl::kReadMicroseconds);
  EXPECT_TRUE(w.right);
  for (int frame = 1; frame <= 3; ++frame)
    EXPECT_EQ(pad.Poll(pads, now + frame * 12'000), TPadControl::kReadMicroseconds);
  EXPECT_EQ(pads.reads, 5);
  // Pulled out: its arrow is let go at once, and reads slow down again.
  pads.connected = 0;
  pads.state = TPadState{};
  EXPECT_EQ(pad.Poll(pads, now + 48'000), TPadControl::kHotplugMicroseconds);
  EXPECT_FALSE(w.right);
  EXPECT_EQ(pad.Poll(pads, now + 60'000), TPadControl::kHotplugMicroseconds - 12'000);
  EXPECT_EQ(pads.reads, 6);
}

}  // namespace
}  // namespace zb
