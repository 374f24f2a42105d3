// A private X server for one end-to-end test (Xvfb on a free display number),
// and a client connection to it that finds windows, reads the screen's pixels
// and drives the keyboard and mouse through xdotool.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "tests/e2e/Process.h"

namespace zb::e2e {

// Xvfb started on the first free display number (it picks the number itself
// and reports it) with one screen of `width` by `height` and Xvfb's `options`
// (such as "-extension", "MIT-SHM" to leave one out), ended with the object.
class TXServer {
 public:
  explicit TXServer(int width = 1024, int height = 768,
                    const std::vector<std::string>& options = {});
  ~TXServer();
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;

  const std::string& Name() const { return name_; }  // ":N"

 private:
  std::unique_ptr<TProcess> process_;
  std::string name_;
};

using TWindowId = unsigned long;

class TXClient {
 public:
  explicit TXClient(const std::string& display);
  ~TXClient();
  TXClient(const TXClient&) = delete;
  TXClient& operator=(const TXClient&) = delete;

  // The mapped window, at any depth, whose class hint is `window_class`; 0 when none.
  TWindowId FindWindow(const std::string& window_class);
  // Where the window's top-left corner is on the screen, and its size.
  TRect Geometry(TWindowId window);
  // The screen rectangles of the mapped top-level windows (menus that pop up among them).
  std::vector<TRect> TopLevelWindows();
  // The window's UTF-8 title (_NET_WM_NAME).
  std::string Title(TWindowId window);
  // The minimum and maximum size the window asks the window manager for.
  bool FixedSize(TWindowId window, int width, int height);
  struct TFrameExtents {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
  };
  // The window manager's frame around the window (_NET_FRAME_EXTENTS); all 0
  // while there is none.
  TFrameExtents FrameExtents(TWindowId window);
  // Whether a window manager runs (one that announces itself on the root
  // window) and maps the windows mapped from now on.
  bool WindowManagerRunning();
  // The width and height of the window's icon (_NET_WM_ICON's first image), 0 by 0 for none.
  std::pair<int, int> IconSize(TWindowId window);
  // Asks the window to close as a window manager's close button does.
  void RequestClose(TWindowId window);
  // Sets the X resource database the desktop gives its programs (as xrdb does).
  void SetResources(const std::string& resources);

  // The screen's pixels in `area` (screen coordinates), 0x00BBGGRR like the canvas.
  TPixelSurface Capture(const TRect& area);

  // Runs xdotool with `args` on this display; true when it succeeded, else
  // LastError says what it printed.
  bool Xdotool(const std::vector<std::string>& args);
  const std::string& LastError() const { return last_error_; }
  const std::string& DisplayName() const { return display_name_; }

 private:
  struct TState;
  std::unique_ptr<TState> x_;
  std::string display_name_;
  std::string last_error_;
};

}  // namespace zb::e2e
