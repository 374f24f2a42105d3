// The program: checks the command line and the display, builds the main window
// with the game at the chosen scale, and runs the window's event loop (with the
// gamepads read in it) until the window is closed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/Form1.h"
#include "app/MainForm.h"
#include "game/Tuning.h"
#include "platform/DesktopPad.h"
#include "platform/DesktopScale.h"
#include "platform/GameInput.h"
#include "platform/fltk/Display.h"
#include "platform/fltk/EventLoop.h"
#include "platform/fltk/FocusedKeyboard.h"
#include "platform/fltk/LateWaveOutput.h"
#include "platform/fltk/MainWindow.h"
#include "platform/fltk/MonotonicClock.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlWaveOutput.h"
#include "tools/replay/ReplayTrace.h"

namespace {

constexpr const char* kProgram = "zorumi-block";
constexpr const char* kUsage = "usage: zorumi-block [--scale N] [--help | --version]";
constexpr const char* kHelp = R"(
  --scale N   show the game N times enlarged, each pixel an N by N square
              (1 to 4; default: the desktop's scale from GDK_SCALE or the
              Xft.dpi resource, reduced until the window fits the screen)
  --help      print this help and exit
  --version   print the version and exit

Keys: Left and Right move the bar; F9 starts a game; F11 fills the screen
and back; Alt+G opens the game menu.
Gamepad: the d-pad or the left stick, left and right, moves the bar; Start
starts a game (as F9); on the title and game-over screens up and down point
at the Start or Continue button and A presses it.
)";

// ---- The form source ---------------------------------------------------------
// The one place that decides where the main window comes from: the stored form
// compiled into the program, with every picture and sound.
std::unique_ptr<zb::TForm1> CreateForm(zb::TApplication& application) {
  return zb::CreateMainForm(application);
}
// ------------------------------------------------------------------------------

// What the command line asks for.
struct TOptions {
  enum class TAction { Run, Help, Version, Usage } Action = TAction::Run;
  std::optional<int> Scale;  // --scale, when given
};

TOptions ParseOptions(int argc, char** argv) {
  TOptions options;
  using TAction = TOptions::TAction;
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return {TAction::Version, {}};
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return {TAction::Help, {}};
  constexpr std::string_view kScale = "--scale", kScaleIs = "--scale=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::optional<int> scale;
    if (arg == kScale && i + 1 < argc) scale = zb::ParseScale(argv[++i]);
    if (arg.starts_with(kScaleIs)) scale = zb::ParseScale(arg.substr(kScaleIs.size()));
    if (!scale) return {TAction::Usage, {}};
    options.Scale = scale;
  }
  return options;
}

// The scale the window opens at: the one asked for, else the desktop's as far
// as the screen has room for it.
int ChooseScale(const TOptions& options, const zb::TForm& form) {
  if (options.Scale) return *options.Scale;
  const int desktop = zb::DesktopScale(std::getenv("GDK_SCALE"), zb::DesktopResources());
  return std::min(desktop, zb::TMainWindow::LargestScaleOnScreen(form));
}

int RunGame(const TOptions& options) {
  const std::string display_error = zb::OpenDisplay();
  if (!display_error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, display_error.c_str());
    return 1;
  }
  zb::TFocusedKeyboard keyboard;
  zb::TMonotonicClock clock;
  zb::TLateWaveOutput wave;  // the sound device is opened once the window shows
  zb::TApplication application(keyboard, clock, wave);
  // Destroyed in reverse order: the pads, the window, then the form (whose
  // players stop their sounds), then the wave output.
  const std::unique_ptr<zb::TForm1> form = CreateForm(application);
  {
    zb::TDirectInput input(*form, application);
    zb::TMainWindow window(*form, keyboard, input, ChooseScale(options, *form));
    zb::TEventLoop loop(input, window, clock, zb::FramePeriod);
    zb::TPadControl pad(window.PadTargets());
    std::unique_ptr<zb::TSdlGamepads> pads;
    // Opening the sound device and looking for pads take a while; the title
    // need not wait for them. Without a device the game plays silently.
    loop.AfterFirstPaint([&] {
      wave.Attach(std::make_unique<zb::TSdlWaveOutput>());
      pads = std::make_unique<zb::TSdlGamepads>();
    });
    loop.PollInputs([&]() -> std::int64_t {
      if (!pads) return zb::TPadControl::kHotplugMicroseconds;
      return pad.Poll(*pads, zb::TMonotonicClock::NowMicroseconds());
    });
    // Diagnostics for the measurement scripts and the tests: the time of every
    // frame, and the game's trace line (as the replay tool prints it) after
    // every frame.
    if (const char* log = std::getenv("ZB_FRAME_LOG"); log != nullptr && *log != '\0') {
      if (!loop.LogFramesTo(log))
        std::fprintf(stderr, "%s: cannot write the frame log %s\n", kProgram, log);
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> state_log(nullptr, &std::fclose);
    if (const char* log = std::getenv("ZB_STATE_LOG"); log != nullptr && *log != '\0') {
      state_log.reset(std::fopen(log, "w"));
      if (!state_log) std::fprintf(stderr, "%s: cannot write the state log %s\n", kProgram, log);
    }
    std::uint32_t last_frame = form->LastTick;
    if (state_log) {
      loop.AfterEachIdle([&] {
        if (form->LastTick == last_frame) return;
        last_frame = form->LastTick;
        const std::string line = zb::TraceLine("idle", form->LastTick, *form, {});
        std::fprintf(state_log.get(), "%s\n", line.c_str());
        std::fflush(state_log.get());
      });
    }
    loop.Run();
  }
  return 0;
}

}  // namespace

// For the leak checker of sanitizer builds: blocks that libraries keep for the
// life of the process (fontconfig's parsed configuration, D-Bus's connection
// set up by SDL, FLTK's cache of opened fonts); everything of the game's own is freed.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:Fl_Font_Descriptor\n";
}

int main(int argc, char** argv) {
  const TOptions options = ParseOptions(argc, argv);
  switch (options.Action) {
    case TOptions::TAction::Version:
      std::printf("%s %s\n", kProgram, ZB_VERSION);
      return 0;
    case TOptions::TAction::Help:
      std::printf("%s\n%s", kUsage, kHelp);
      return 0;
    case TOptions::TAction::Usage:
      std::fprintf(stderr, "%s\n", kUsage);
      return 2;
    case TOptions::TAction::Run:
      break;
  }
  try {
    return RunGame(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    return 1;
  }
}
