// The fixture of the window tests under Wine: zorumi-block.exe started in the
// tests' Wine prefix on its X server, waiting on the title screen, with the
// end-to-end tests' means to drive it and to compare the screen, game pixel for
// game pixel, with the headless game. Without a window manager Wine draws no
// frame: the X window is the menu bar with the client area below it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/GameWindow.h"
#include "tests/windows/Wine.h"

namespace zb::wine {

using e2e::kAllButTheBar;
using e2e::kContinueButton;
using e2e::kStartButton;
using e2e::kStillBands;
using e2e::kWhole;
using e2e::TReferenceGame;
using e2e::WaitUntil;

// Where the form puts the window's top-left corner, frame included.
constexpr int kFormLeft = 193, kFormTop = 106;

class WineWindow : public e2e::GameWindow {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program with `arguments` (again, after the last one ended) and
  // waits for its window.
  void StartGame(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {});
  // What the window shows after `steps`, for the outer width the game sees.
  TPixelSurface Expected(const std::function<void(TReferenceGame&)>& steps) const {
    return e2e::ExpectedScreen(steps, outer_width_);
  }
  // Where the bar waits when a ball is served.
  int ServedBar() const { return (outer_width_ - 80) / 2; }
  // The menu bar above the client area, on the screen.
  TRect MenuBar() const {
    return Bounds(frame_.Left, frame_.Top, frame_.Width(), client_.Top - frame_.Top);
  }

  // The outer width the game sees: the client area's 500 pixels and the frame
  // Windows lays around it (Wine keeps it, though nothing draws it), which
  // is as wide on the right as the client area's offset from the window's
  // place on the left.
  int outer_width_ = 0;
};

}  // namespace zb::wine
