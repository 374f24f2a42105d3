// The program: checks the command line and the display, builds the main window
// with the game at the chosen scale, and runs the window's event loop (with the
// gamepads read in it, a recording written or played) until the window is closed.
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/Form1.h"
#include "app/GameSession.h"
#include "app/MainForm.h"
#include "app/RecordingFiles.h"
#include "platform/fltk/Display.h"
#include "platform/fltk/FocusedKeyboard.h"
#include "platform/fltk/MainWindow.h"
#include "platform/fltk/MenuFont.h"
#include "platform/fltk/QuitSignals.h"
#include "platform/host/LargePageHeap.h"
#include "platform/services/DesktopScale.h"
#include "platform/x11/XDisplay.h"

namespace {

constexpr const char* kProgram = "zorumi-block";

// The heap reserved at start, in large pages: room for the five megabytes or so
// the program makes before the title shows, and to spare.
constexpr std::size_t kStartHeapBytes = std::size_t{16} << 20;

// ---- The form source ---------------------------------------------------------
// The one place that decides where the main window comes from: the stored form
// compiled into the program, with every picture and sound.
std::unique_ptr<zb::TForm1> CreateForm(zb::TApplication& application) {
  return zb::CreateMainForm(application);
}
// ------------------------------------------------------------------------------

// The scale the window opens at: the one asked for, else the desktop's as far
// as the screen has room for it.
int ChooseScale(const zb::TCommandLine& options, const zb::TForm& form) {
  if (options.Scale) return *options.Scale;
  const int desktop = zb::DesktopScale(std::getenv("GDK_SCALE"), zb::DesktopResources());
  return std::min(desktop, zb::TMainWindow::LargestScaleOnScreen(form));
}

// What the program holds when its display goes away: the game in play and its
// files. A broken connection can only call a plain function.
struct TInPlay {
  zb::TGameSession* Session = nullptr;
  zb::TRecordingFiles* Files = nullptr;
} g_in_play;

// The display is gone: the recording gets its end as when the window closes,
// the sound stops, and the program says so in one line and ends with status 1.
void DisplayLost() {
  bool written = g_in_play.Session == nullptr || g_in_play.Session->EndAtOnce();
  if (g_in_play.Files != nullptr && g_in_play.Files->Record &&
      std::fclose(g_in_play.Files->Record.release()) != 0)
    written = false;
  std::fprintf(stderr, "%s: the display connection was lost\n", kProgram);
  if (!written) std::fprintf(stderr, "%s: the recording could not be written in full\n", kProgram);
  std::_Exit(1);
}

// The display opened for FLTK, its loss handled from now on; says why not and
// returns false when it cannot be opened.
bool OpenTheDisplay() {
  const std::string error = zb::OpenDisplay();
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return false;
  }
  zb::OnXConnectionLost(&DisplayLost);
  return true;
}

// Plays in the window until it is closed: by the user, or by SIGINT, SIGTERM or SIGHUP
// while a recording is written, so that the recording gets its end. Returns
// false when the recording could not be written; `signal` is the signal that
// ended it, 0 for none.
bool PlayInTheWindow(const zb::TCommandLine& options, zb::TRecordingFiles& files,
                     zb::TFocusedKeyboard& keyboard, zb::TSessionServices& services,
                     zb::TApplication& application, zb::TForm1& form, int& signal) {
  g_in_play.Files = &files;
  zb::TGameSession session(kProgram, form, application, services, files, [&](zb::IGameInput& door) {
    return std::make_unique<zb::TMainWindow>(form, keyboard, door, ChooseScale(options, form));
  });
  std::optional<zb::TQuitSignals> quit;
  if (session.Recording()) quit.emplace([&session] { session.Window().RequestClose(); });
  g_in_play = {&session, &files};
  const bool written = session.Run();
  g_in_play.Session = nullptr;
  if (quit) signal = quit->Caught();
  return written;
}

// The recording's file closed; a failure to write it said; a caught signal
// raised again, so that the program dies of it as it would have.
int EndTheProgram(const zb::TCommandLine& options, zb::TRecordingFiles& files,
                  bool recording_written, int signal) {
  if (files.Record && std::fclose(files.Record.release()) != 0) recording_written = false;
  if (!recording_written)
    std::fprintf(stderr, "%s: cannot write %s\n", kProgram, options.Record->c_str());
  if (signal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  return recording_written ? 0 : 1;
}

int RunGame(const zb::TCommandLine& options) {
  // What the program makes before the title shows (the form's pictures and
  // sounds, the canvas, the client picture) lands in large pages: a few faults
  // in place of over a thousand.
  zb::ReserveHeapInLargePages(kStartHeapBytes);
  zb::TRecordingFiles files = zb::OpenRecordingFiles(kProgram, options);
  if (files.ExitCode != 0) return files.ExitCode;
  // The menu's font is looked up once the window is built; reading the font
  // configuration meanwhile overlaps opening the display and reading the form.
  zb::StartLoadingFonts();
  // The display is opened (a connection and some thirty round trips to the X
  // server) on a thread of its own while this one reads the form; nothing
  // here touches the display until the form is read.
  std::future<bool> display = std::async(std::launch::async, OpenTheDisplay);
  zb::TFocusedKeyboard keyboard;
  zb::TSessionServices services(keyboard);
  zb::TApplication application(services.Taps, services.Taps, services.Taps);
  // Destroyed in reverse order: the form (whose players stop their sounds)
  // before the services with the wave output.
  const std::unique_ptr<zb::TForm1> form = CreateForm(application);
  if (!display.get()) return 1;
  int signal = 0;
  const bool written =
      PlayInTheWindow(options, files, keyboard, services, application, *form, signal);
  return EndTheProgram(options, files, written, signal);
}

}  // namespace

// For the leak checker of sanitizer builds: blocks that libraries keep for the
// life of the process (fontconfig's parsed configuration, D-Bus's connection
// set up by SDL, SDL's error text of the sound thread it did not start, FLTK's
// cache of opened fonts); everything of the game's own is freed.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libSDL2\nleak:Fl_Font_Descriptor\n";
}

// Nor does a sanitizer build add the list of suppressions it used to what the
// program prints on leaving: the tests read that as the program's own output.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}

int main(int argc, char** argv) {
  const zb::TCommandLine options = zb::ParseCommandLine(argc, argv);
  switch (options.Action) {
    case zb::TCommandLine::TAction::Version:
      std::printf("%s %s\n", kProgram, ZB_VERSION);
      return 0;
    case zb::TCommandLine::TAction::Help:
      std::printf("%s\n%s", zb::kUsageLine, zb::HelpText(zb::kX11DefaultScale).c_str());
      return 0;
    case zb::TCommandLine::TAction::Usage:
      std::fprintf(stderr, "%s\n", zb::kUsageLine);
      return 2;
    case zb::TCommandLine::TAction::Run:
      break;
  }
  try {
    return RunGame(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    return 1;
  }
}
