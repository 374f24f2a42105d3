// The program on Windows: checks the command line, builds the main window with
// the game at the chosen scale, and runs the window's event loop (with the
// gamepads read in it, a recording written or played) until the window is
// closed. A windowed program: started from Explorer it has no console; started
// from a command prompt its messages go there.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Form1.h"
#include "app/GameSession.h"
#include "app/MainForm.h"
#include "app/RecordingFiles.h"
#include "platform/host/KeyboardFromEvents.h"
#include "platform/win32/Console.h"
#include "platform/win32/GameWindow.h"
#include "platform/win32/WideText.h"

namespace {

constexpr const char* kProgram = "zorumi-block";
// Where the default scale comes from here, for --help.
constexpr const char* kWindowsDefaultScale = R"(the monitor's scale from its DPI
                  setting)";
// The exit status of a program that the console's Ctrl+C or closing ended,
// as Windows reports one ended by Ctrl+C.
constexpr int kConsoleQuitStatus = static_cast<int>(0xC000013AU);

// ---- The form source ---------------------------------------------------------
// The one place that decides where the main window comes from: the stored form
// compiled into the program, with every picture and sound.
std::unique_ptr<zb::TForm1> CreateForm(zb::TApplication& application) {
  return zb::CreateMainForm(application);
}
// ------------------------------------------------------------------------------

// Plays in the window until it is closed: by the user, or by the console it
// was started from (Ctrl+C, Ctrl+Break, closing it), so that a recording gets
// its end. Returns false when the recording could not be written.
bool PlayInTheWindow(const zb::TCommandLine& options, zb::TRecordingFiles& files,
                     zb::TKeyboardFromEvents& keyboard, zb::TSessionServices& services,
                     zb::TApplication& application, zb::TForm1& form,
                     std::optional<zb::TConsoleQuit>& quit) {
  zb::TGameWindow* window = nullptr;
  zb::TGameSession session(kProgram, form, application, services, files, [&](zb::IGameInput& door) {
    auto made = std::make_unique<zb::TGameWindow>(form, keyboard, door, options.Scale);
    window = made.get();
    return made;
  });
  quit.emplace(window->CloseRequester());
  return session.Run();
}

// The recording's file closed; a failure to write it said. Ended from the
// console, the program ends with the status that says so.
int EndTheProgram(const zb::TCommandLine& options, zb::TRecordingFiles& files,
                  bool recording_written, bool console_quit) {
  if (files.Record && std::fclose(files.Record.release()) != 0) recording_written = false;
  if (!recording_written)
    std::fprintf(stderr, "%s: cannot write %s\n", kProgram, options.Record->c_str());
  if (console_quit) return kConsoleQuitStatus;
  return recording_written ? 0 : 1;
}

int RunGame(const zb::TCommandLine& options) {
  zb::TRecordingFiles files = zb::OpenRecordingFiles(kProgram, options);
  if (files.ExitCode != 0) return files.ExitCode;
  zb::TKeyboardFromEvents keyboard;  // the window's key events carry virtual keys
  zb::TSessionServices services(keyboard);
  zb::TApplication application(services.Taps, services.Taps, services.Taps);
  // Destroyed in reverse order: the form (whose players stop their sounds)
  // before the services with the wave output.
  const std::unique_ptr<zb::TForm1> form = CreateForm(application);
  // Outlives the window, so that a console being closed waits until the
  // recording's file is closed.
  std::optional<zb::TConsoleQuit> quit;
  const bool written =
      PlayInTheWindow(options, files, keyboard, services, application, *form, quit);
  return EndTheProgram(options, files, written, quit && quit->Caught());
}

}  // namespace

int main() {
  zb::ReachParentConsole();
  // The arguments as UTF-8 whatever the system's code page.
  std::vector<std::string> arguments = zb::CommandLineArguments();
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  const zb::TCommandLine options =
      zb::ParseCommandLine(static_cast<int>(arguments.size()), argv.data());
  switch (options.Action) {
    case zb::TCommandLine::TAction::Version:
      std::printf("%s %s\n", kProgram, ZB_VERSION);
      return 0;
    case zb::TCommandLine::TAction::Help:
      std::printf("%s\n%s", zb::kUsageLine, zb::HelpText(kWindowsDefaultScale).c_str());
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
