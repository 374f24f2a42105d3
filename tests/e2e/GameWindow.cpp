// The end-to-end fixture: starting the program in its own X server, finding
// its window, comparing the screen with the headless game, driving the input.
#include "tests/e2e/GameWindow.h"

#include <cstdio>
#include <sstream>

#include "platform/graphics/ImageList.h"

namespace zb::e2e {

// These rectangles count game pixels at scale 1, with right and bottom edges excluded;
// FirstDifference does the scaling. The two band lists differ only in rows 445 to 454, which
// kAllButTheBar compares and kStillBands skips.
const std::vector<TRect> kStillBands = {Rect(0, 0, 500, 390), Rect(0, 455, 500, 500)};
const std::vector<TRect> kAllButTheBar = {Rect(0, 0, 500, 390), Rect(0, 445, 500, 500)};
const std::vector<TRect> kWhole = {Rect(0, 0, 500, 500)};
const TRect kStartButton = Rect(150, 280, 350, 320);
const TRect kContinueButton = Rect(150, 330, 350, 370);

std::string FirstDifference(const TPixelSurface& shown, const TPixelSurface& expected,
                            const std::vector<TRect>& areas, int scale) {
  for (const TRect& a : areas) {
    for (int y = a.Top * scale; y < a.Bottom * scale; ++y) {
      for (int x = a.Left * scale; x < a.Right * scale; ++x) {
        // Integer division maps a whole square of window pixels back to one game pixel: at scale
        // 2, x = 300 and x = 301 both compare with column 150.
        const TColor want = expected.At(x / scale, y / scale);
        if (shown.At(x, y) != want) {
          std::ostringstream s;
          // The coordinates are window pixels of `shown`, already enlarged. std::hex comes after
          // them, so they print in decimal and only the colours in hex.
          s << "at (" << x << ", " << y << ") the screen shows " << std::hex << shown.At(x, y)
            << ", expected " << want;
          return s.str();
        }
      }
    }
  }
  return {};
}

void WritePpm(const std::string& path, const TPixelSurface& surface) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // A file that can't be opened is skipped silently, so Shows still returns its own account of the
  // mismatch.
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

void GameWindow::SetUp() {
  StartServer();
  // A failed ASSERT inside StartServer returns only from StartServer, so without this check the
  // program would be started without a working server.
  if (HasFatalFailure()) return;
  StartProgram(Arguments(), ExtraEnvironment(), Scale());
  if (HasFatalFailure()) return;
  // The empty lambda leaves the reference game untouched on its title, so a test body begins only
  // once that title is fully painted.
  ASSERT_TRUE(Shows(ExpectedScreen([](TReferenceGame&) {}), kWhole));
}

void GameWindow::StartServer() {
  const auto [width, height] = ScreenSize();
  server_ = std::make_unique<TXServer>(width, height, ServerOptions());
  x_ = std::make_unique<TXClient>(server_->Name());
  if (WithWindowManager()) {
    window_manager_ =
        std::make_unique<TProcess>(std::vector<std::string>{"openbox"},
                                   std::vector<std::string>{"DISPLAY=" + server_->Name()});
    // The program must not open its window until the manager runs, or the window could appear
    // before there is anything to frame it.
    ASSERT_TRUE(WaitUntil([this] { return x_->WindowManagerRunning(); }, kDeadline))
        << "openbox did not start: " << window_manager_->Errors();
  }
}

void GameWindow::StartProgram(const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment, int scale) {
  std::vector<std::string> env{"DISPLAY=" + server_->Name(), "SDL_AUDIODRIVER=dummy"};
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<std::string> argv{ZB_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // The new process is created before the assignment drops an old one. A test that restarts the
  // program must end the first run beforehand, as IdleTest does with game_.reset(), or FindWindow
  // could pick the old window.
  game_ = std::make_unique<TProcess>(argv, env);
  window_ = 0;
  // The wait also stops when the program exits, so an early death is reported at once instead of
  // after the full deadline. Its result isn't needed, because window_ stays 0 on either failure.
  WaitUntil(
      [this] {
        window_ = x_->FindWindow("zorumi-block");
        return window_ != 0 || !game_->Running();
      },
      kDeadline);
  ASSERT_NE(window_, 0u) << "no window; the program said: " << game_->Errors()
                         << "; the windows: " << WindowTree();
  // The geometry is read once. A test that later moves or rescales the window has to call
  // PlaceClient, which updates client_ and scale_ but leaves frame_ as it was.
  frame_ = x_->Geometry(window_);
  PlaceClient(ClientOf(frame_, scale), scale);
}

std::optional<int> GameWindow::CloseProgram() {
  x_->RequestClose(window_);
  return game_->Wait(kDeadline);
}

TRect GameWindow::ClientOf(const TRect& frame, int scale) {
  // For a frame at (0, 0) and scale 2, the client area starts at (0, 50) and measures 1000 by
  // 1000.
  return Bounds(frame.Left, frame.Top + kMenuBarHeight * scale, 500 * scale, 500 * scale);
}

void GameWindow::PlaceClient(const TRect& client, int scale) {
  scale_ = scale;
  client_ = client;
}

void GameWindow::TearDown() {
  // Reverse of the starting order: the server goes last because the others are connected to its
  // display. After a SetUp that failed halfway, the pointers not yet filled are null and reset
  // does nothing.
  game_.reset();
  window_manager_.reset();
  x_.reset();
  server_.reset();
}

int GameWindow::FramedOuterWidth() {
  TXClient::TFrameExtents extents;
  const bool framed = WaitUntil(
      [&] {
        extents = x_->FrameExtents(window_);
        // Side borders of zero mean no frame has been reported yet. With 1 pixel on each side the
        // result is 1 + 500 + 1 = 502.
        return extents.Left + extents.Right > 0;
      },
      kDeadline);
  return framed ? extents.Left + 500 + extents.Right : 0;
}

std::string GameWindow::WindowTree() {
  TProcess tree({"xwininfo", "-root", "-tree"}, {"DISPLAY=" + server_->Name()});
  tree.Wait(kDeadline);
  return tree.Output();
}

::testing::AssertionResult GameWindow::Shows(const TPixelSurface& expected,
                                             const std::vector<TRect>& areas,
                                             std::chrono::milliseconds timeout) {
  // `first` keeps the earliest mismatch and `difference` the latest, so the message tells a screen
  // that never changed from one that changed but stayed wrong. `screen` is the capture
  // `difference` describes.
  std::string first, difference;
  TPixelSurface screen;
  const bool shown = WaitUntil(
      [&] {
        screen = Screen();
        difference = FirstDifference(screen, expected, areas, scale_);
        if (first.empty()) first = difference;
        return difference.empty();
      },
      timeout);
  if (shown) return ::testing::AssertionSuccess();
  // The screens are kept beside the test for a look at what went wrong.
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::string base = "e2e-failure-" + name;
  // Parameterised tests have a slash in their names, which would otherwise be taken for a
  // directory in the path.
  for (char& c : base)
    if (c == '/') c = '-';
  WritePpm(base + "-screen.ppm", screen);
  WritePpm(base + "-expected.ppm", expected);
  return ::testing::AssertionFailure()
         << "first " << first << "; last " << difference << " (screens in " << base << "-*.ppm)";
}

void GameWindow::MoveTo(int cx, int cy) {
  ASSERT_TRUE(x_->Xdotool({"mousemove", std::to_string(client_.Left + cx * scale_),
                           std::to_string(client_.Top + cy * scale_)}));
}

void GameWindow::ClickAt(int cx, int cy) {
  MoveTo(cx, cy);
  ASSERT_TRUE(x_->Xdotool({"click", "1"}));
}

void GameWindow::PickFromMenuWithMouse(int index) {
  ASSERT_TRUE(
      x_->Xdotool({"mousemove", std::to_string(frame_.Left + 30),
                   std::to_string(frame_.Top + kMenuBarHeight * scale_ / 2), "click", "1"}));
  // The popup is recognised by position: its top lies from 2 pixels above to 4 below the client
  // area's top, and it is over 20 pixels high. An empty rectangle means none was found yet.
  TRect popup;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const TRect& r : x_->TopLevelWindows())
          if (r.Top >= client_.Top - 2 && r.Top <= client_.Top + 4 && r.Height() > 20) popup = r;
        return !popup.IsEmpty();
      },
      kDeadline))
      << "the menu did not open";
  // Aims at the middle of the entry's half of the popup: with a height of 40, index 0 gives 10 and
  // index 1 gives 30.
  const int y = popup.Top + popup.Height() * (2 * index + 1) / 4;
  ASSERT_TRUE(
      x_->Xdotool({"mousemove", std::to_string(popup.Left + 20), std::to_string(y), "click", "1"}));
}

void GameWindow::HighlightThenCoverAndUncover(int left, int top) {
  MoveTo(250, 300);
  // Waiting for the highlight first makes sure it is on the screen before the cover goes over it.
  ASSERT_TRUE(Shows(ExpectedScreen([](TReferenceGame& h) { h.Game().MouseMove(0, 250, 300); }),
                    {kStartButton}));
  TProcess cover(
      {"xmessage", "-geometry",
       "200x100+" + std::to_string(client_.Left + left) + "+" + std::to_string(client_.Top + top),
       "cover"},
      {"DISPLAY=" + server_->Name()});
  // `cover` ends with this function, so its window must be seen to exist first, or nothing might
  // ever have been covered.
  ASSERT_TRUE(WaitUntil([&] { return x_->FindWindow("Xmessage") != 0; }, kDeadline));
}

int GameWindow::BarLeft() {
  const TPixelSurface band =
      x_->Capture(Bounds(client_.Left, client_.Top + kBarTop * scale_, 500 * scale_, 55 * scale_));
  const TImageList& bars = *reference_.Game().BarImageList;
  // Tries left edges from 0 upwards with each picture and returns the first full match; a bar 100
  // wide would be tried at 0 to 400.
  for (int left = 0; left + bars.Width() <= 500; ++left) {
    for (int picture = 0; picture < bars.Count(); ++picture) {
      const TColor* colour = bars.PictureColour(picture);
      const std::uint8_t* opaque = bars.PictureOpaque(picture);
      bool shown = true;
      for (int y = 0; shown && y < bars.Height(); ++y)
        for (int x = 0; shown && x < bars.Width(); ++x) {
          const int i = y * bars.Width() + x;
          // Transparent pixels match anything, since the background shows through them. One window
          // pixel, the top-left of each square, stands for the game pixel, and the first mismatch
          // ends both loops through `shown`.
          shown = opaque[i] == 0 || band.At((left + x) * scale_, y * scale_) == colour[i];
        }
      if (shown) return left;
    }
  }
  return -1;
}

}  // namespace zb::e2e
