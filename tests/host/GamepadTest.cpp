// A gamepad playing the game: SDL's virtual joystick read through the program's
// pad reader into the real main window (not shown) over the headless game. The
// stick moves the bar, Start starts a game, and after a game over the buttons
// continue or start afresh; a pad plugged in or pulled out is noticed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/MainForm.h"
#include "platform/fltk/FocusedKeyboard.h"
#include "platform/fltk/MainWindow.h"
#include "platform/headless/ManualTicks.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/services/DesktopPad.h"

namespace zb {
namespace {

constexpr int kServedBar = (500 - 80) / 2;  // the unshown window has no frame

// A virtual game controller with every standard button and axis.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) id_ = SDL_JoystickGetDeviceInstanceID(index);
    if (index >= 0) stick_ = SDL_JoystickOpen(index);
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool Plugged() const { return stick_ != nullptr; }
  void Axis(SDL_GameControllerAxis axis, int value) {
    SDL_JoystickSetVirtualAxis(stick_, axis, static_cast<Sint16>(value));
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(stick_, button, down ? 1 : 0);
  }
  void Unplug() {
    if (stick_ == nullptr) return;
    SDL_JoystickClose(stick_);
    stick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
  }

 private:
  SDL_Joystick* stick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

// The program's window and game with the pads wired as the program wires them.
struct GamepadPlay : ::testing::Test {
  TFocusedKeyboard keyboard;
  TManualTicks clock{1000};
  TSilentWaveOutput wave;
  TApplication application{keyboard, clock, wave};
  std::unique_ptr<TForm1> form = CreateMainForm(application);
  TDirectInput input{*form, application};
  TMainWindow window{*form, keyboard, input};
  TPadControl control{window.PadTargets()};
  TSdlGamepads pads;

  void SetUp() override {
    ASSERT_TRUE(pads.Started()) << SDL_GetError();
    keyboard.SetFocused(true);
  }
  // One read of the pads, as the event loop does at a wake.
  void Read() { control.Update(pads.Read()); }
  // A button pressed and let go, read at each.
  void Tap(VirtualPad& pad, SDL_GameControllerButton button) {
    pad.Button(button, true);
    Read();
    pad.Button(button, false);
    Read();
  }
  // `count` frames of the game, the pads read before each as while playing.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      Read();
      clock.Advance(12);
      application.DoIdle();
    }
  }
  bool Playing() const { return static_cast<bool>(application.OnIdle); }
  // Plays on with the stick held left until the last ball is lost.
  void LoseTheGame(VirtualPad& pad) {
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    for (int frame = 0; Playing() && frame < 20000; ++frame) Frames(1);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Read();
  }
};

TEST_F(GamepadPlay, StartStartsAndTheStickOrDpadMovesTheBar) {
  VirtualPad pad;
  ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
  Read();
  ASSERT_EQ(pads.Connected(), 1);
  Tap(pad, SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(Playing());
  EXPECT_EQ(form->Stage, 1);
  EXPECT_FALSE(form->GameStart1->Enabled());
  EXPECT_EQ(form->BarX, kServedBar);

  struct Step {
    int stick_x;
    bool dpad_left, dpad_right;
    int bar_moved;  // over 10 frames
  };
  const Step steps[] = {
      {32767, false, false, 60},    // stick right
      {-32768, false, false, -60},  // stick left
      {8000, false, false, 0},      // leaning a little: nothing
      {0, false, true, 60},         // d-pad right
      {0, true, false, -60},        // d-pad left
      {32767, true, false, 0},      // both ways at once: it stands still
  };
  for (const Step& s : steps) {
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, s.stick_x);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, s.dpad_left);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, s.dpad_right);
    const int before = form->BarX;
    Frames(10);
    EXPECT_EQ(form->BarX - before, s.bar_moved) << s.stick_x << " " << s.dpad_left;
  }
  // Start again while playing: the menu's command is disabled, as F9 is.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  const int bar = form->BarX;
  Tap(pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(form->BarX, bar);  // no new serve

  // Another window has the focus: the pad moves nothing.
  keyboard.SetFocused(false);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frames(10);
  EXPECT_EQ(form->BarX, bar);
}

TEST_F(GamepadPlay, AfterAGameOverDownAndAContinueAndAStartsAfresh) {
  VirtualPad pad;
  ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
  Tap(pad, SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(Playing());
  LoseTheGame(pad);
  ASSERT_FALSE(Playing()) << "the game did not end";
  EXPECT_EQ(form->GameOvers, 1);

  // Down points at Continue (highlighting it as the mouse would), A presses it.
  Tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_TRUE(form->Image4->Visible());  // Continue's highlighted look
  Tap(pad, SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(Playing());
  EXPECT_EQ(form->Stage, 1);
  EXPECT_EQ(form->Lives, 0);  // a continue after one lost game has no spare ball
  EXPECT_EQ(form->GameOvers, 1);

  LoseTheGame(pad);
  ASSERT_FALSE(Playing());
  EXPECT_EQ(form->GameOvers, 2);
  // Nothing pointed at: A presses the top button, Start.
  Tap(pad, SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(Playing());
  EXPECT_EQ(form->Lives, 2);
  EXPECT_EQ(form->GameOvers, 0);
}

TEST_F(GamepadPlay, APadPluggedInIsReadAndOnePulledOutLetsGo) {
  Read();
  EXPECT_EQ(pads.Connected(), 0);
  auto pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->Plugged()) << SDL_GetError();
  Tap(*pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(pads.Connected(), 1);
  ASSERT_TRUE(Playing());
  pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frames(5);
  EXPECT_EQ(form->BarX, kServedBar + 30);
  // Pulled out with the stick still pushed: the bar stops.
  pad.reset();
  Frames(5);
  EXPECT_EQ(pads.Connected(), 0);
  EXPECT_EQ(form->BarX, kServedBar + 30);
}

}  // namespace
}  // namespace zb
