// The program's event loop: dispatches window events, calls the application's
// idle handler whenever no event waits (again while it reports not done), and
// puts every change on screen after each event and idle call. Between idle
// calls that cannot run a frame yet it sleeps in the window system's wait
// instead of spinning. Inputs that are read rather than sent (gamepads) are
// polled before the idle call: at each wake while they are to be read often,
// else only when the time they asked for has come.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/forms/GameInput.h"
#include "platform/graphics/Canvas.h"
#include "platform/host/FramePacer.h"
#include "platform/host/HostWindow.h"
#include "platform/host/MonotonicClock.h"

namespace zb {

class TEventLoop {
 public:
  // `frame_period_ms`: how often the game steps a frame, a pacing hint.
  // The idle calls go to the game through `input`.
  // The game draws on `canvas`: an idle call that drew on it ran a frame.
  TEventLoop(IGameInput& input, IHostWindow& window, const TCanvas& canvas, TMonotonicClock& clock,
             std::uint32_t frame_period_ms);
  ~TEventLoop();
  TEventLoop(const TEventLoop&) = delete;
  TEventLoop& operator=(const TEventLoop&) = delete;

  // Diagnostic: writes the monotonic time in microseconds of every idle call
  // that drew (a frame) to `path`, one per line. Returns false when the file
  // cannot be opened; the loop then runs without the log.
  bool LogFramesTo(const std::string& path);

  // Runs `action` once, as soon as the window's first paint is on screen (for
  // work that can wait until the player sees the window).
  void AfterFirstPaint(std::function<void()> action) { after_first_paint_ = std::move(action); }

  // Calls `poll` before the idle handler; it returns how many microseconds the
  // loop may wait at most before the next call. A wait under
  // kLongestPollForEveryWake has it called again at every wake; a longer one
  // (nothing to read but a look for a pad plugged in) only once it is over.
  void PollInputs(std::function<std::int64_t()> poll) { poll_inputs_ = std::move(poll); }

  // Runs `action` after every idle call (for diagnostics of the game's state).
  void AfterEachIdle(std::function<void()> action) { after_each_idle_ = std::move(action); }

  static constexpr std::int64_t kLongestPollForEveryWake = 100'000;

  // Shows the window and runs until it is closed.
  void Run();

 private:
  void IdleOnce();
  void LogFrame(std::int64_t start_us);
  void WriteFrameLog();
  void CloseFrameLog();

  // A line of the frame log: a 64-bit count of microseconds and its newline.
  static constexpr std::size_t kLongestLine = 21;

  IGameInput& input_;
  IHostWindow& window_;
  const TCanvas& canvas_;
  TMonotonicClock& clock_;
  TFramePacer pacer_;
  std::optional<std::int64_t> wait_us_ = 0;  // nothing: until an event arrives
  std::function<std::int64_t()> poll_inputs_;
  std::FILE* frame_log_ = nullptr;
  std::array<char, 4096> frame_lines_;  // lines not yet written
  std::size_t frame_log_used_ = 0;
  std::function<void()> after_first_paint_;
  std::function<void()> after_each_idle_;
};

}  // namespace zb
