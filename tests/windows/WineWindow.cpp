// Starting zorumi-block.exe under Wine and finding its window and client area.
#include "tests/windows/WineWindow.h"

namespace zb::wine {

void WineWindow::SetUp() {
  StartGame(Arguments(), ExtraEnvironment());
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Shows(Expected([](TReferenceGame&) {}), kWhole));
}

void WineWindow::StartGame(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
  if (!x_) x_ = std::make_unique<e2e::TXClient>(TWine::Get().Server().Name());
  // The tests share one X server, and the pointer stays where the last one
  // left it: over the Start picture, it would light the picture up in the new
  // window. It waits in the screen's far corner, away from the playfield.
  ASSERT_TRUE(x_->Xdotool({"mousemove", std::to_string(TWine::kScreenWidth - 1),
                           std::to_string(TWine::kScreenHeight - 1)}))
      << x_->LastError();
  game_ = TWine::Get().Start(WindowsProgram("zorumi-block"), arguments, environment);
  window_ = 0;
  // The program's top-level window: Wine names the X window's class after the
  // program, and keeps its other windows of that class unmapped.
  WaitUntil(
      [this] {
        window_ = x_->FindWindow("zorumi-block.exe");
        return (window_ != 0 && x_->Geometry(window_).Width() >= 500) || !game_->Running();
      },
      kDeadline);
  ASSERT_NE(window_, 0u) << "no window; the program said: " << game_->Errors();
  frame_ = x_->Geometry(window_);
  const int scale = frame_.Width() / 500;
  ASSERT_GE(scale, 1) << frame_.Width();
  PlaceClient(Bounds(frame_.Left, frame_.Bottom - 500 * scale, 500 * scale, 500 * scale), scale);
  outer_width_ = 500 + 2 * (frame_.Left - kFormLeft);
}

void WineWindow::TearDown() {
  game_.reset();
  x_.reset();
}

}  // namespace zb::wine
