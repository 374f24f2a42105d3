// The program: checks the command line and the display, builds the main window
// with the game at the chosen scale, and runs the window's event loop (with the
// gamepads read in it, a recording written or played) until the window is closed.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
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
#include "platform/fltk/QuitSignals.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlWaveOutput.h"
#include "tools/record/GamePlayer.h"
#include "tools/record/GameRecorder.h"
#include "tools/record/ServiceTaps.h"
#include "tools/record/SessionSources.h"
#include "tools/replay/ReplayScript.h"
#include "tools/replay/ReplayTrace.h"

namespace {

constexpr const char* kProgram = "zorumi-block";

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

using TFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The files of --play and --record, read and opened before any window: a
// recording that cannot be read or played, or a file that cannot be written,
// ends the program at once.
struct TRecordingFiles {
  std::optional<zb::TReplayScript> Play;
  TFile Record{nullptr, &std::fclose};
  int ExitCode = 0;  // not 0: the program ends with it
};

TRecordingFiles OpenRecordingFiles(const zb::TCommandLine& options) {
  TRecordingFiles files;
  if (options.Play) {
    std::ifstream in(*options.Play, std::ios::binary);
    std::error_code ec;
    if (!in.is_open() || std::filesystem::is_directory(*options.Play, ec)) {
      std::fprintf(stderr, "%s: cannot read %s\n", kProgram, options.Play->c_str());
      files.ExitCode = 1;
      return files;
    }
    zb::TReplayScript script;
    if (const auto failure = zb::ReadReplayScript(in, script)) {
      std::fprintf(stderr, "%s: %s: line %lld: %s\n", kProgram, options.Play->c_str(),
                   static_cast<long long>(failure->LineNumber), failure->Message.c_str());
      files.ExitCode = 2;
      return files;
    }
    files.Play = std::move(script);
  }
  if (options.Record) {
    files.Record.reset(std::fopen(options.Record->c_str(), "w"));
    if (!files.Record) {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", kProgram, options.Record->c_str(),
                   std::strerror(errno));
      files.ExitCode = 1;
    }
  }
  return files;
}

int RunGame(const zb::TCommandLine& options) {
  TRecordingFiles files = OpenRecordingFiles(options);
  if (files.ExitCode != 0) return files.ExitCode;
  const std::string display_error = zb::OpenDisplay();
  if (!display_error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, display_error.c_str());
    return 1;
  }
  zb::TFocusedKeyboard keyboard;
  zb::TMonotonicClock clock;
  zb::TLateWaveOutput wave;  // the sound device is opened once the window shows
  // The game reads its keys and clock from the session (the real ones, or a
  // recording's while it plays back), through taps a recorder reads.
  zb::TSessionSources sources(keyboard, clock);
  zb::TServiceTaps taps(sources, sources, wave);
  zb::TApplication application(taps, taps, taps);
  // Destroyed in reverse order: the pads, the window, then the form (whose
  // players stop their sounds), then the wave output.
  const std::unique_ptr<zb::TForm1> form = CreateForm(application);
  bool recording_written = true;
  int signal = 0;
  {
    zb::TDirectInput direct(*form, application);
    zb::TInputRelay door(direct);  // the window's inputs, through the recorder and player below
    zb::TMainWindow window(*form, keyboard, door, ChooseScale(options, *form));
    zb::TEventLoop loop(door, window, clock, zb::FramePeriod);
    zb::TPadControl pad(window.PadTargets());
    std::unique_ptr<zb::TSdlGamepads> pads;
    // Opening the sound device and looking for pads take a while; the title
    // need not wait for them. Without a device the game plays silently.
    loop.AfterFirstPaint([&] {
      wave.Attach(std::make_unique<zb::TSdlWaveOutput>());
      pads = std::make_unique<zb::TSdlGamepads>();
    });

    // Made after the window, whose outer width they take over, and gone before it.
    std::optional<zb::TGameRecorder> recorder;
    std::optional<zb::TQuitSignals> quit;
    if (files.Record) {
      recorder.emplace(direct, *form, taps, sources, files.Record.get(),
                       &zb::TMonotonicClock::NowMicroseconds);
      door.LeadTo(*recorder);
      // Ended by a signal, the program writes the recording's end first.
      quit.emplace([&window] { window.RequestClose(); });
    }
    std::optional<zb::TGamePlayer> player;
    if (files.Play) {
      player.emplace(recorder ? static_cast<zb::IGameInput&>(*recorder) : direct, *form, sources,
                     std::move(*files.Play));
      door.LeadTo(*player);
      player->Start(zb::TMonotonicClock::NowMicroseconds());
    }

    loop.PollInputs([&]() -> std::int64_t {
      const std::int64_t now = zb::TMonotonicClock::NowMicroseconds();
      std::int64_t wait = pads ? pad.Poll(*pads, now) : zb::TPadControl::kHotplugMicroseconds;
      if (player)
        if (const auto due = player->Poll(now)) wait = std::min(wait, *due);
      if (recorder)
        if (const auto due = recorder->Pump())
          wait = std::min(wait, std::max<std::int64_t>(*due - now, 0));
      return wait;
    });
    // Diagnostics for the measurement scripts and the tests: the time of every
    // frame, and the game's trace line (as the replay tool prints it) after
    // every frame.
    if (const char* log = std::getenv("ZB_FRAME_LOG"); log != nullptr && *log != '\0') {
      if (!loop.LogFramesTo(log))
        std::fprintf(stderr, "%s: cannot write the frame log %s\n", kProgram, log);
    }
    TFile state_log(nullptr, &std::fclose);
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
    door.LeadTo(direct);
    if (recorder) recording_written = recorder->Finish();
    if (quit) signal = quit->Caught();
  }
  if (files.Record && std::fclose(files.Record.release()) != 0) recording_written = false;
  if (!recording_written)
    std::fprintf(stderr, "%s: cannot write %s\n", kProgram, options.Record->c_str());
  if (signal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  return recording_written ? 0 : 1;
}

}  // namespace

// For the leak checker of sanitizer builds: blocks that libraries keep for the
// life of the process (fontconfig's parsed configuration, D-Bus's connection
// set up by SDL, FLTK's cache of opened fonts); everything of the game's own is freed.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:Fl_Font_Descriptor\n";
}

int main(int argc, char** argv) {
  const zb::TCommandLine options = zb::ParseCommandLine(argc, argv);
  switch (options.Action) {
    case zb::TCommandLine::TAction::Version:
      std::printf("%s %s\n", kProgram, ZB_VERSION);
      return 0;
    case zb::TCommandLine::TAction::Help:
      std::printf("%s\n%s", zb::kUsageLine, zb::kHelpText);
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
