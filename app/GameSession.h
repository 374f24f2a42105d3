// One game in a host's window, from the title on screen to the window closed:
// the event loop over the window, the sound device and the gamepads attached
// once the title shows, a recording written and one played back at the input
// door, and the diagnostics the environment asks for. The same for every
// window host; the host brings its window and its keyboard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/Diagnostics.h"
#include "app/Form1.h"
#include "app/RecordingFiles.h"
#include "platform/forms/GameInput.h"
#include "platform/host/EventLoop.h"
#include "platform/host/HostWindow.h"
#include "platform/host/LateWaveOutput.h"
#include "platform/host/MonotonicClock.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/services/DesktopPad.h"
#include "replay/GamePlayer.h"
#include "replay/GameRecorder.h"
#include "replay/ServiceTaps.h"
#include "replay/SessionSources.h"

namespace zb {

// What the game reads in a window host: the host's keyboard, the steady clock
// and the sound device attached once the window shows, through the session's
// sources (a recording's, while one plays back) and the taps a recorder reads.
struct TSessionServices {
  explicit TSessionServices(IKeyboardState& keyboard)
      : Sources(keyboard, Clock), Taps(Sources, Sources, Wave) {}
  TSessionServices(const TSessionServices&) = delete;
  TSessionServices& operator=(const TSessionServices&) = delete;

  TMonotonicClock Clock;
  TLateWaveOutput Wave;
  TSessionSources Sources;
  TServiceTaps Taps;
};

class TGameSession {
 public:
  // Builds the host's window with `make_window`, which gets the door the
  // window's inputs go through, then everything that runs with it. The files
  // of --play and --record are taken from `files` (the record file stays
  // there, open). `program` prefixes the diagnostics' messages. All must
  // outlive the session.
  TGameSession(const char* program, TForm1& form, TApplication& application,
               TSessionServices& services, TRecordingFiles& files,
               const std::function<std::unique_ptr<IHostWindow>(IGameInput& door)>& make_window);
  ~TGameSession();
  TGameSession(const TGameSession&) = delete;
  TGameSession& operator=(const TGameSession&) = delete;

  IHostWindow& Window() { return *window_; }
  bool Recording() const { return recorder_.has_value(); }

  // Shows the window and runs until it is closed; then writes the recording's
  // end. Returns false when the recording could not be written in full.
  bool Run();

  // The game cannot go on (its display is gone): stops the sound and writes
  // the recording's end at once, without the window. Returns false when the
  // recording could not be written in full.
  bool EndAtOnce();

 private:
  // What the event loop reads at each wake: the pads, the recording played
  // back, the recording's pending lines. Returns how long it may wait.
  std::int64_t PollInputs();

  TForm1& form_;
  TSessionServices& services_;
  TDirectInput direct_;
  TInputRelay door_;  // the window's inputs, through the recorder and player below
  std::unique_ptr<IHostWindow> window_;
  TEventLoop loop_;
  TPadControl pad_;
  std::unique_ptr<TSdlGamepads> pads_;
  // Made after the window and gone before it. A recording played back sets
  // the outer width the game sees; the recorder, made after the player, pins
  // that width (or the window's), and is gone before the player gives the
  // window's back. The player hands its inputs on through `to_recorder_`.
  TInputRelay to_recorder_;
  std::optional<TGamePlayer> player_;
  std::optional<TGameRecorder> recorder_;
  std::optional<TDiagnostics> diagnostics_;
};

}  // namespace zb
