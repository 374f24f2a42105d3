// The program: checks the command line and the display, builds the main window
// with the game, and runs the window's event loop until the window is closed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "app/Form1.h"
#include "app/MainForm.h"
#include "game/Tuning.h"
#include "platform/fltk/Display.h"
#include "platform/fltk/EventLoop.h"
#include "platform/fltk/FocusedKeyboard.h"
#include "platform/fltk/LateWaveOutput.h"
#include "platform/fltk/MainWindow.h"
#include "platform/fltk/MonotonicClock.h"
#include "platform/sdl/SdlWaveOutput.h"

namespace {

constexpr const char* kProgram = "zorumi-block";
constexpr const char* kUsage = "usage: zorumi-block [--help | --version]";

// ---- The form source ---------------------------------------------------------
// The one place that decides where the main window comes from: the stored form
// compiled into the program, with every picture and sound.
std::unique_ptr<zb::TForm1> CreateForm(zb::TApplication& application) {
  return zb::CreateMainForm(application);
}
// ------------------------------------------------------------------------------

int RunGame() {
  const std::string display_error = zb::OpenDisplay();
  if (!display_error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, display_error.c_str());
    return 1;
  }
  zb::TFocusedKeyboard keyboard;
  zb::TMonotonicClock clock;
  zb::TLateWaveOutput wave;  // the sound device is opened once the window shows
  zb::TApplication application(keyboard, clock, wave);
  // Destroyed in reverse order: the window, then the form (whose players stop
  // their sounds), then the wave output.
  const std::unique_ptr<zb::TForm1> form = CreateForm(application);
  {
    zb::TMainWindow window(*form, keyboard);
    zb::TEventLoop loop(application, window, clock, zb::FramePeriod);
    // Opening the sound device takes a while; the title need not wait for it.
    // Without a device the game plays silently.
    loop.AfterFirstPaint([&wave] { wave.Attach(std::make_unique<zb::TSdlWaveOutput>()); });
    // Diagnostic for the measurement scripts: the time of every frame.
    if (const char* log = std::getenv("ZB_FRAME_LOG"); log != nullptr && *log != '\0') {
      if (!loop.LogFramesTo(log))
        std::fprintf(stderr, "%s: cannot write the frame log %s\n", kProgram, log);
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
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", kProgram, ZB_VERSION);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("%s\n", kUsage);
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }
  try {
    return RunGame();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    return 1;
  }
}
