// The player's clock, its steps and the way to going live.
#include "replay/GamePlayer.h"

#include "platform/forms/Repaint.h"

namespace zb {

// Feeds a recording's steps to the next input handler at their recorded times and holds back the
// host's pointer, idle calls and repaints until the game is live. Start must run before Poll,
// since due times count from the moment it stores. Poll plays steps through Step and moves the
// state from Playing to Waiting when none are left; GoLive then makes it Live.
TGamePlayer::TGamePlayer(IGameInput& next, TForm1& game, TSessionSources& sources,
                         TReplayScript script)
    : next_(next), game_(game), sources_(sources), script_(std::move(script)) {
  const int width = script_.OuterWidth.value_or(kDefaultOuterWidth);
  outer_width_ = game_.OuterWidthProvider([width] { return width; });
}

// Puts back the provider that the constructor swapped out.
TGamePlayer::~TGamePlayer() {
  game_.OuterWidthProvider(std::move(outer_width_));
}

void TGamePlayer::Start(std::int64_t now_us) {
  start_us_ = now_us;
  sources_.Play(kReplayStartTick);
  // Goes straight to the form, because Repaint here paints nothing until live.
  RepaintExposed(game_, Rect(0, 0, game_.ClientWidth(), game_.ClientHeight()));
}

bool TGamePlayer::Idle() {
  if (state_ != TState::Live) return true;  // no frame runs but the recording's
  return next_.Idle();
}

void TGamePlayer::MouseMove(TShiftState shift, int x, int y) {
  if (state_ == TState::Live) next_.MouseMove(shift, x, y);
}

void TGamePlayer::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // GoLive changes the state first, so the press that ends the wait also passes the next test and
  // reaches the game.
  if (state_ == TState::Waiting) GoLive();
  if (state_ == TState::Live) next_.MouseDown(button, shift, x, y);
}

void TGamePlayer::MenuPick(TMenuItem& item) {
  // Leaving is always at hand; the start command waits for the recording's end.
  if (&item == game_.GameStart1 && state_ == TState::Playing) return;
  if (&item == game_.GameStart1 && state_ == TState::Waiting) GoLive();
  next_.MenuPick(item);
}

bool TGamePlayer::Repaint(const TRect& area) {
  if (state_ != TState::Live) return false;
  return next_.Repaint(area);
}

void TGamePlayer::GoLive() {
  state_ = TState::Live;
  sources_.GoLive();
}

bool TGamePlayer::Step(std::int64_t now_us, std::int64_t& due_us) {
  const TReplayCommand& cmd = script_.Steps[next_step_];
  switch (cmd.Verb) {
    case TReplayVerb::Idle:
    case TReplayVerb::Run: {
      // Zero means the line has not begun; a call that was not yet due keeps its count for the
      // next poll.
      if (runs_left_ == 0) {
        runs_left_ = cmd.Verb == TReplayVerb::Run ? cmd.A : 1;
        if (runs_left_ == 0) break;  // run 0: nothing
      }
      const std::int64_t ms = cmd.Verb == TReplayVerb::Run ? kRunPeriodMs : cmd.A;
      // Counted from the start, so a late poll does not delay later steps: start 5000000, 24 ms
      // played and 12 more give 5036000.
      due_us = start_us_ + (played_ms_ + ms) * 1000;
      if (now_us < due_us) return false;
      played_ms_ += ms;
      // The clock moves before the idle call, so the frame reads the new time.
      sources_.AdvancePlayed(static_cast<std::uint32_t>(ms));
      next_.Idle();
      if (--runs_left_ > 0) return true;  // the same line again
      break;
    }
    case TReplayVerb::Keys:
      sources_.SetPlayedArrows(cmd.Left, cmd.Right);
      break;
    case TReplayVerb::Menu:
      next_.MenuPick(*game_.GameStart1);
      break;
    case TReplayVerb::Click:
      next_.MouseDown(mbLeft, ssLeft, static_cast<int>(cmd.A), static_cast<int>(cmd.B));
      break;
    case TReplayVerb::Move:
      next_.MouseMove(0, static_cast<int>(cmd.A), static_cast<int>(cmd.B));
      break;
    case TReplayVerb::Paint:
      next_.Repaint(PaintArea(cmd, game_.ClientWidth(), game_.ClientHeight()));
      break;
    case TReplayVerb::OuterWidth:
      break;  // read with the script
  }
  ++next_step_;
  return true;
}

std::optional<std::int64_t> TGamePlayer::Poll(std::int64_t now_us) {
  // The high bit of a key state means the key is down.
  if (state_ == TState::Waiting &&
      ((sources_.LiveKeyState(VK_LEFT) | sources_.LiveKeyState(VK_RIGHT)) & 0x8000) != 0)
    GoLive();
  if (state_ != TState::Playing) return std::nullopt;
  std::int64_t due_us = 0;
  while (next_step_ < script_.Steps.size()) {
    if (!Step(now_us, due_us)) return due_us - now_us;
  }
  state_ = TState::Waiting;
  return std::nullopt;
}

}  // namespace zb
