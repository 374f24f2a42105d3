// Playing a recorded game back at its recorded pace: the recording's inputs
// go to the game in turn, each idle call when its time comes, while the
// player's own keyboard and pointer are set aside. When the recording ends,
// the game holds its last picture (no frame runs) until the player presses an
// arrow key, F9 or a mouse button; from then on it goes on live.
#pragma once

#include <cstdint>
#include <optional>

#include "app/Form1.h"
#include "platform/forms/GameInput.h"
#include "replay/ReplayScript.h"
#include "replay/SessionSources.h"

namespace zb {

class TGamePlayer final : public IGameInput {
 public:
  enum class TState { Playing, Waiting, Live };

  // The recording's inputs go to `next`, the host's too once live. The game
  // reads its keys and clock from `sources`, and is told the recording's
  // outer width (the replay tool's 506 when it gives none) all along, so that
  // what goes on live replays as well. All must outlive the player.
  TGamePlayer(IGameInput& next, TForm1& game, TSessionSources& sources, TReplayScript script);
  ~TGamePlayer() override;
  TGamePlayer(const TGamePlayer&) = delete;
  TGamePlayer& operator=(const TGamePlayer&) = delete;

  // The host's inputs: set aside while the recording plays; at its end a
  // mouse press or the start command goes live and then reaches the game.
  bool Idle() override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MenuPick(TMenuItem& item) override;
  // Until live, the window system's repaints paint nothing: the picture kept
  // is shown, and the recording's own repaints come in their turn.
  bool Repaint(const TRect& area) override;

  // Starts the recording at `now_us`: the clock the game reads starts as the
  // replay tool's does, and the window is painted as a new window is.
  void Start(std::int64_t now_us);
  // Gives the game the recording's inputs due by `now_us`, and goes live when
  // an arrow key is down after the end. Returns when the next input is due
  // (nothing when none is coming).
  std::optional<std::int64_t> Poll(std::int64_t now_us);

  TState State() const { return state_; }

 private:
  void GoLive();
  // Runs the next step; false when it is an idle call not yet due.
  bool Step(std::int64_t now_us, std::int64_t& due_us);

  IGameInput& next_;
  TForm1& game_;
  TSessionSources& sources_;
  TReplayScript script_;
  std::function<int()> outer_width_;  // the window's answer, handed back at the end
  TState state_ = TState::Playing;
  std::size_t next_step_ = 0;
  std::int64_t runs_left_ = 0;  // idle calls left of a run line being played
  std::int64_t start_us_ = 0;
  std::int64_t played_ms_ = 0;  // the recording's time at the last idle call played
};

}  // namespace zb
