// The fixture of the end-to-end tests: the real program in its own X server
// (optionally under a window manager, on a screen of a chosen size, at a
// chosen scale), waiting on the title screen, with the means to drive it and
// to compare the screen, game pixel for game pixel, with the headless game.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "tests/e2e/Process.h"
#include "tests/e2e/Reference.h"
#include "tests/e2e/XSession.h"

namespace zb::e2e {

using namespace std::chrono_literals;

constexpr int kMenuBarHeight = 25;  // at scale 1
constexpr int kBarTop = 390;        // the bar pictures' top row in the client area
constexpr auto kDeadline = 15s;     // generous: a loaded two-core machine

// Rows of the client area that stay still from a serve until the ball has
// moved for a while; the bar's band is left out where its picture may differ.
extern const std::vector<TRect> kStillBands;
extern const std::vector<TRect> kAllButTheBar;
extern const std::vector<TRect> kWhole;
extern const TRect kStartButton;
extern const TRect kContinueButton;

// The first game pixel within `areas` where `shown` (the screen, `scale` times
// enlarged) is not `expected`'s pixel in every window pixel of its square, as
// text; empty when there is none.
std::string FirstDifference(const TPixelSurface& shown, const TPixelSurface& expected,
                            const std::vector<TRect>& areas, int scale = 1);

// Writes `surface` as a binary PPM file, for looking at a failure.
void WritePpm(const std::string& path, const TPixelSurface& surface);

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Whether a window manager frames the window.
  virtual bool WithWindowManager() const { return false; }
  // Settings for the program beyond the display and the silent sound driver.
  virtual std::vector<std::string> ExtraEnvironment() const { return {}; }
  // The program's arguments.
  virtual std::vector<std::string> Arguments() const { return {}; }
  // The screen's size, and the scale the window is to open at on it.
  virtual std::pair<int, int> ScreenSize() const { return {1024, 768}; }
  virtual int Scale() const { return 1; }
  // Options for the X server (Xvfb's).
  virtual std::vector<std::string> ServerOptions() const { return {}; }

  // Starts the X server (and the window manager, if any).
  void StartServer();
  // Starts the program with `arguments` and `environment` beyond the display
  // and the silent sound driver (again, after the last one ended) and waits
  // for its window, whose client area is placed for `scale`.
  void StartProgram(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, int scale);
  // Ends the program through the window manager's close request; its exit code.
  std::optional<int> CloseProgram();
  // The client area is `client` on the screen, each game pixel `scale` wide.
  void PlaceClient(const TRect& client, int scale);
  // The client area below the menu bar of a window at `frame` shown at `scale`.
  static TRect ClientOf(const TRect& frame, int scale);

  // Waits until the window manager has framed the window; the outer width the
  // game is to see, its frame counted once around the 500 pixels of the client
  // area, or 0 when no frame came.
  int FramedOuterWidth();

  // The server's window tree as xwininfo shows it, for a failure message.
  std::string WindowTree();

  TPixelSurface Screen() { return x_->Capture(client_); }

  // Waits until the client area shows `expected` within `areas`, each game
  // pixel as a square of the current scale.
  ::testing::AssertionResult Shows(const TPixelSurface& expected, const std::vector<TRect>& areas,
                                   std::chrono::milliseconds timeout = kDeadline);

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
  // Held keys go through the server's real keyboard, to the focused window.
  void Hold(const std::string& key) { ASSERT_TRUE(x_->Xdotool({"keydown", key})); }
  void Release(const std::string& key) { ASSERT_TRUE(x_->Xdotool({"keyup", key})); }
  // The pointer to game pixel (cx, cy): the top-left of its square.
  void MoveTo(int cx, int cy);
  void ClickAt(int cx, int cy);
  // Opens "ゲーム(&G)" with the mouse and clicks entry `index` of its two.
  void PickFromMenuWithMouse(int index);

  // Highlights the Start button with the pointer, then covers the client area
  // from window pixel (left, top) of it with another window 200 by 100 and
  // takes that window away again.
  void HighlightThenCoverAndUncover(int left, int top);

  // Where the bar is: the left edge at which one of the bar pictures shows
  // with every opaque pixel on the screen; -1 while none does (the ball over it).
  int BarLeft();
  bool BarAt(int left) { return BarLeft() == left; }

  std::unique_ptr<TXServer> server_;
  std::unique_ptr<TXClient> x_;
  std::unique_ptr<TProcess> window_manager_;
  std::unique_ptr<TProcess> game_;
  TWindowId window_ = 0;
  TRect frame_;
  TRect client_;
  int scale_ = 1;             // the scale the client area shows now
  TReferenceGame reference_;  // the pictures the window draws with
};

}  // namespace zb::e2e
